/*
 * Tests writing thumbnails and making sure an entry has one. writeThumbnail is called directly to
 * check the file's name, its BMP format, and that its content equals renderEditorPage for the same
 * entry and size. ensure instead goes through PreviewService, as the window does, and waits for
 * its thumbnailReady signal. Each test gets a fresh temporary directory and PdfLibrary from the
 * fixture, and SetUp makes sure a GUI application exists before anything is rendered.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QTemporaryDir>

#include <optional>

#include "engine_test_documents.h"
#include "pdflib/pdf_library.h"
#include "preview/preview_service.h"
#include "preview/thumbnails.h"
#include "preview/watermark_on_blank_page.h"
#include "support/gui_application.h"

namespace vellora {
namespace {

// A fixed creation time makes the time stamp in file names predictable: 2024-01-02 03:04:05
// becomes 20240102030405.
const QDateTime kCreated(QDate(2024, 1, 2), QTime(3, 4, 5));

// What the preview service reported for one entry.
struct Ensured {
    QString path;
    QImage picture;
};

class ThumbnailTest : public ::testing::Test {
  protected:
    // Rendering needs a GUI application, so one is ensured before each test.
    void SetUp() override { test::ensureGuiApplication(); }
    QString images() const { return dir.filePath(QStringLiteral("Watermark_Images")); }
    // A text watermark whose character size is raised to 60. Only the name changes between calls,
    // and the name decides the file name.
    CWatermarkData named(const QString& name) const {
        CWatermarkData w = test::textWatermark(QStringLiteral("Thumb"), 3);
        w.pText()->CharSize = 60;
        w.setName(name);
        return w;
    }
    QStringList filesInImages() const {
        // Hidden files are listed too, so a leftover temporary file would make the comparisons
        // fail. Sorting by name keeps the expected lists in a fixed order.
        return QDir(images()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    // The entry's thumbnail brought about as the window asks for it: through the preview
    // service's worker.
    Ensured ensure(const CWatermarkData& entry, const QString& folder) {
        PreviewService service;
        std::optional<Ensured> reported;
        // The lambda writes into the local optional by reference. The service is destroyed when
        // this function returns, which ends the connection before the optional goes out of scope.
        QObject::connect(&service, &PreviewService::thumbnailReady,
                         [&](quint64, int, const QString& path, const QImage& picture) {
                             reported = Ensured{path, picture};
                         });
        service.requestThumbnails({entry}, folder);
        // The worker's result only arrives while events are processed, so the loop pumps events in
        // 20 ms slices for up to 60 seconds. On timeout the expectation fails and a default
        // Ensured is returned, with an empty path and a null picture.
        QDeadlineTimer deadline(60000);
        while (!reported && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        }
        EXPECT_TRUE(reported.has_value());
        return reported.value_or(Ensured{});
    }
    QTemporaryDir dir;
    PdfLibrary library;
};

TEST_F(ThumbnailTest, FileIsNamedAfterTheWatermarkAndTheTimeAndHoldsItsEditorPageAsBmp) {
    const QString path =
        writeThumbnail(library, named(QStringLiteral("a/b:c?")), images(), kCreated);
    // The characters "/", ":" and "?" are dropped from the name, leaving "abc", followed by an
    // underscore and the time stamp.
    EXPECT_EQ(path, images() + QStringLiteral("/abc_20240102030405.bmp"));
    QImageReader reader(path);
    EXPECT_EQ(reader.format(), QByteArray("bmp"));
    const QImage picture = reader.read();
    // 286 x 408 is the thumbnail size the editor page is rendered at just below.
    EXPECT_EQ(picture.size(), QSize(286, 408));
    const QImage page =
        renderEditorPage(library, named(QStringLiteral("a/b:c?")), {286, 408}, kCreated);
    // Both images are converted to RGB32 so the comparison looks at pixels, not at the format the
    // BMP reader happens to return.
    EXPECT_EQ(picture.convertToFormat(QImage::Format_RGB32),
              page.convertToFormat(QImage::Format_RGB32));

    // A name that loses other characters to the same file name gets a file of its own.
    const QString second =
        writeThumbnail(library, named(QStringLiteral("abc")), images(), kCreated);
    // The second name cleans to the same file name, so the new file gets the suffix "(1)" instead
    // of overwriting the first.
    EXPECT_EQ(second, images() + QStringLiteral("/abc_20240102030405(1).bmp"));
    // Nothing half-written stays behind.
    EXPECT_EQ(filesInImages(), QStringList({QStringLiteral("abc_20240102030405(1).bmp"),
                                            QStringLiteral("abc_20240102030405.bmp")}));
}

TEST_F(ThumbnailTest, AMissingOrUnreadableThumbnailIsMadeAgainAndAGoodOneIsKept) {
    const QString garbage = dir.filePath(QStringLiteral("garbage.bmp"));
    QFile file(garbage);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a picture");
    file.close();
    struct Case {
        const char* what;
        QString path;
    } const cases[] = {
        {"no path (an edited entry)", QString()},
        {"missing file", dir.filePath(QStringLiteral("gone.bmp"))},
        {"unreadable file", garbage},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CWatermarkData entry = named(QStringLiteral("Logo"));
        entry.WMThumPath = c.path;
        // In all three cases a new thumbnail must be written into the images folder under the
        // entry's name.
        const Ensured made = ensure(entry, images());
        EXPECT_EQ(made.picture.size(), QSize(286, 408));
        EXPECT_TRUE(made.path.startsWith(images() + QStringLiteral("/Logo_")));
        EXPECT_TRUE(QFileInfo(made.path).isFile());
    }

    CWatermarkData kept = named(QStringLiteral("Kept"));
    const QString good = writeThumbnail(library, kept, images(), kCreated);
    kept.WMThumPath = good;
    // The file count is taken before the call, to prove that a readable thumbnail is reused
    // without writing anything.
    const int files = filesInImages().size();
    const Ensured same = ensure(kept, images());
    EXPECT_EQ(same.picture.size(), QSize(286, 408));
    EXPECT_EQ(same.path, good);
    EXPECT_EQ(filesInImages().size(), files);
}

TEST_F(ThumbnailTest, FolderThatCannotBeMadeGivesNoThumbnailAndNoPicture) {
    // A plain file is created and used as a parent, so the Watermark_Images folder beneath it
    // cannot be made.
    const QString file = dir.filePath(QStringLiteral("a-file"));
    QFile(file).open(QIODevice::WriteOnly);
    const QString impossible = file + QStringLiteral("/Watermark_Images");
    CWatermarkData entry = named(QStringLiteral("Logo"));
    EXPECT_TRUE(writeThumbnail(library, entry, impossible).isEmpty());
    // The service must still report through its signal, with a null picture and an empty path;
    // ensure would otherwise time out and fail its own expectation.
    const Ensured none = ensure(entry, impossible);
    EXPECT_TRUE(none.picture.isNull());
    EXPECT_TRUE(none.path.isEmpty());
}

}  // namespace
}  // namespace vellora
