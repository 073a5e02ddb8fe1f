#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include "engine_test_documents.h"
#include "model/watermark_list_store.h"
#include "pdflib/pdf_library.h"
#include "preview/editor_preview.h"
#include "preview/thumbnails.h"
#include "preview_test_pages.h"
#include "support/gui_application.h"

namespace vellora {
namespace {

const QDateTime kCreated(QDate(2024, 1, 2), QTime(3, 4, 5));

class ThumbnailTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ensureGuiApplication(); }
    QString images() const { return dir.filePath(QStringLiteral("Watermark_Images")); }
    CWatermarkData named(const QString& name) const {
        CWatermarkData w = test::textWatermark(QStringLiteral("Thumb"), 3);
        w.pText()->CharSize = 60;
        w.setName(name);
        return w;
    }
    QStringList filesInImages() const {
        return QDir(images()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    QTemporaryDir dir;
    PdfLibrary library;
};

TEST_F(ThumbnailTest, FileIsNamedAfterTheWatermarkAndTheTimeAndHoldsItsEditorPageAsBmp) {
    const QString path =
        writeThumbnail(library, named(QStringLiteral("a/b:c?")), images(), kCreated);
    EXPECT_EQ(path, images() + QStringLiteral("/abc_20240102030405.bmp"));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    const QImage picture = reader.read();
    EXPECT_EQ(picture.size(), QSize(286, 408));
    const QImage page =
        renderEditorPage(library, named(QStringLiteral("a/b:c?")), {286, 408}, kCreated);
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32),
              page.convertToFormat(QImage::Format_RGB32));

    // A name that loses other characters to the same file name gets a file of its own.
    const QString second =
        writeThumbnail(library, named(QStringLiteral("abc")), images(), kCreated);
    EXPECT_EQ(second, images() + QStringLiteral("/abc_20240102030405(1).bmp"));
    // Nothing half-written stays behind.
    EXPECT_EQ(filesInImages(), QStringList({QStringLiteral("abc_20240102030405(1).bmp"),
                                            QStringLiteral("abc_20240102030405.bmp")}));
}

TEST_F(ThumbnailTest, EnsureMakesAMissingOrUnreadableThumbnailAgainAndKeepsAGoodOne) {
    const QString garbage = dir.filePath(QStringLiteral("garbage.bmp"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    struct Case {
        const char* what;
        QString path;
    } const cases[] = {
        {"no path", QString()},
        {"missing file", dir.filePath(QStringLiteral("gone.bmp"))},
        {"unreadable file", garbage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWatermarkData entry = named(QStringLiteral("Logo"));
        entry.WMThumPath = c.path;
        const QImage picture = EnsureThumbnail(library, entry, images());
        EXPECT_EQ(picture.size(), QSize(286, 408));
        EXPECT_TRUE(entry.WMThumPath.startsWith(images() + QStringLiteral("/Logo_")));
        EXPECT_TRUE(QFileInfo(entry.WMThumPath).isFile());
    }

    CWatermarkData kept = named(QStringLiteral("Kept"));
    const QString good = writeThumbnail(library, kept, images(), kCreated);
    kept.WMThumPath = good;
    const int files = filesInImages().size();
    EXPECT_EQ(EnsureThumbnail(library, kept, images()).size(), QSize(286, 408));
    EXPECT_EQ(kept.WMThumPath, good);
    EXPECT_EQ(filesInImages().size(), files);
}

TEST_F(ThumbnailTest, MissingThumbnailIsMadeAgainWhenTheListIsLoaded) {
    CWatermarkData entry = named(QStringLiteral("Logo"));
    entry.WMThumPath = dir.filePath(QStringLiteral("deleted_20200101000000.bmp"));
    const QString list = dir.filePath(QStringLiteral("list.wlis"));
    ASSERT_TRUE(SaveWatermarkList({entry}, list, false));

    CWatermarkList loaded;
    WatermarkLoadOptions options;
    QList<QImage> pictures;
    options.ensureThumbnail = [&](CWatermarkData& e) {
        pictures << EnsureThumbnail(library, e, images());
    };
    ASSERT_TRUE(LoadWatermarks(loaded, list, options));
    ASSERT_EQ(loaded.size(), 1);
    ASSERT_EQ(pictures.size(), 1);
    EXPECT_FALSE(pictures.first().isNull());
    EXPECT_TRUE(loaded.first().WMThumPath.startsWith(images() + QStringLiteral("/Logo_")));
    EXPECT_TRUE(QFileInfo(loaded.first().WMThumPath).isFile());
}

TEST_F(ThumbnailTest, SettleTakesTheGivenPathOrMakesANewThumbnail) {
    CWatermarkData entry = named(QStringLiteral("Edited"));
    entry.WMThumPath = dir.filePath(QStringLiteral("old.bmp"));
    EXPECT_EQ(SettleThumbnail(library, entry, {}, images()).size(), QSize(286, 408));
    EXPECT_TRUE(entry.WMThumPath.startsWith(images() + QStringLiteral("/Edited_")));

    const QString given = entry.WMThumPath;
    CWatermarkData copy = named(QStringLiteral("Copy"));
    EXPECT_FALSE(SettleThumbnail(library, copy, given, images()).isNull());
    EXPECT_EQ(copy.WMThumPath, given);
}

TEST_F(ThumbnailTest, FolderThatCannotBeMadeGivesNoThumbnailAndNoPicture) {
    const QString file = dir.filePath(QStringLiteral("a-file"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString impossible = file + QStringLiteral("/Watermark_Images");
    CWatermarkData entry = named(QStringLiteral("Logo"));
    EXPECT_TRUE(writeThumbnail(library, entry, impossible).isEmpty());
    EXPECT_TRUE(EnsureThumbnail(library, entry, impossible).isNull());
    EXPECT_TRUE(entry.WMThumPath.isEmpty());
    EXPECT_TRUE(SettleThumbnail(library, entry, {}, impossible).isNull());
}

}  // namespace
}  // namespace vellora
