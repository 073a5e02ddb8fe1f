#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "pdflib/pdf_library.h"
#include "support/pdf_render_check.h"
#include "support/picture_comparison.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

using test::corpusFile;

class MemoryDocumentTest : public ::testing::Test {
  protected:
    // The bytes as a file, for the independent tools.
    QString asFile(const QByteArray& data, const QString& name) {
        QFile file(dir_.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    }
    QTemporaryDir dir_;
    PdfLibrary lib_;
};

TEST_F(MemoryDocumentTest, OnePageOfAFileLooksAsInTheFileAndKeepsItsInformation) {
    struct Case {
        const char* file;
        int page;
        int pageCount;
    } const cases[] = {
        {"pysample-pdflatex-4-pages.pdf", 1, 4}, {"pysample-pdflatex-4-pages.pdf", 3, 4},
        {"pysample-habibi-rotated.pdf", 1, 4},  // /Rotate 90
        {"pysample-annotated_pdf.pdf", 1, 1},    {"qpdf-bad-xref.pdf", 1, 1},
        {"books/freeculture.pdf", 1, 352},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        SCOPED_TRACE(c.page);
        const QString path = corpusFile(QString::fromLatin1(c.file));
        ASSERT_EQ(lib_.LoadFromFile(path), 1);
        ASSERT_EQ(lib_.SelectPage(c.page), 1);
        const double width = lib_.PageWidth(), height = lib_.PageHeight();
        const QString title = lib_.GetInformation(2), author = lib_.GetInformation(1);
        lib_.RemoveDocument(lib_.SelectedDocument());

        ASSERT_EQ(lib_.LoadPageFromFile(path, c.page), 1) << lib_.LastErrorText().toStdString();
        EXPECT_EQ(lib_.PageCount(), 1);
        EXPECT_EQ(lib_.SourcePageCount(), c.pageCount);
        EXPECT_DOUBLE_EQ(lib_.PageWidth(), width);
        EXPECT_DOUBLE_EQ(lib_.PageHeight(), height);
        EXPECT_EQ(lib_.GetInformation(2), title);
        EXPECT_EQ(lib_.GetInformation(1), author);
        const QByteArray data = lib_.SaveToMemory();
        lib_.RemoveDocument(lib_.SelectedDocument());
        ASSERT_FALSE(data.isEmpty());

        // Saved and loaded again, the one page is the file's page to poppler, annotations included.
        ASSERT_EQ(lib_.LoadFromMemory(data), 1);
        EXPECT_EQ(lib_.PageCount(), 1);
        lib_.RemoveDocument(lib_.SelectedDocument());
        const QString copy = asFile(data, QStringLiteral("copy.pdf"));
        EXPECT_TRUE(test::qpdfCheck(copy).ok()) << test::qpdfCheck(copy).output.toStdString();
        EXPECT_EQ(test::annotationCount(copy, 1), test::annotationCount(path, c.page));
        const QSize size(qRound(width / 2), qRound(height / 2));
        const QImage expected = test::popplerPicture(path, c.page, size);
        ASSERT_FALSE(expected.isNull());
        const test::PictureMismatch mismatch =
            test::comparePictures(test::popplerPicture(copy, 1, size), expected, 2, 0);
        EXPECT_EQ(mismatch.share, 0.0) << mismatch.describe().toStdString();
    }
}

TEST_F(MemoryDocumentTest, ProtectedFileGivesItsPageOnlyWithThePasswordAndUnprotected) {
    const QString path = corpusFile(QStringLiteral("qpdf-enc-aes256-user-view-owner-master.pdf"));
    EXPECT_EQ(lib_.LoadPageFromFile(path, 1), 0);
    EXPECT_EQ(lib_.LastErrorCode(), 404);
    lib_.SetAdvancePassword(QStringLiteral("wrong"));
    EXPECT_EQ(lib_.LoadPageFromFile(path, 1), 0);
    EXPECT_EQ(lib_.LastErrorCode(), 404);
    EXPECT_EQ(lib_.DocumentCount(), 0);

    lib_.SetAdvancePassword(QStringLiteral("view"));
    ASSERT_EQ(lib_.LoadPageFromFile(path, 1), 1);
    EXPECT_EQ(lib_.SourcePageCount(), 30);
    const QString copy = asFile(lib_.SaveToMemory(), QStringLiteral("copy.pdf"));
    EXPECT_EQ(test::pdfPageCount(copy), 1);  // opens without a password
    EXPECT_EQ(test::pdfText(copy).simplified(),
              test::pdfText(path, 1, 1, QStringLiteral("view")).simplified());
}

TEST_F(MemoryDocumentTest, MissingDamagedOrShortFilesGiveNoDocument) {
    EXPECT_EQ(lib_.LoadPageFromFile(dir_.filePath(QStringLiteral("missing.pdf")), 1), 0);
    EXPECT_EQ(lib_.LastErrorCode(), 1);
    EXPECT_EQ(lib_.LoadPageFromFile(corpusFile(QStringLiteral("qpdf-issue-99.pdf")), 1), 0);
    EXPECT_EQ(lib_.LastErrorCode(), 1);
    EXPECT_EQ(lib_.LoadPageFromFile(corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")), 5),
              0);
    EXPECT_EQ(lib_.LoadFromMemory(QByteArrayLiteral("%PDF-1.4 not really")), 0);
    EXPECT_EQ(lib_.LoadFromMemory({}), 0);
    EXPECT_EQ(lib_.DocumentCount(), 0);
    EXPECT_TRUE(lib_.RenderPageToImage(1, {10, 10}, Qt::white).isNull());
}

// The picture shows what was drawn as poppler shows the saved page, link borders included, on
// the paper asked for; only the page asked for is rendered.
TEST_F(MemoryDocumentTest, RenderedPictureShowsTheDrawingAndLinkBordersOnThePaperAskedFor) {
    ASSERT_EQ(lib_.NewDocument(300, 200), 1);
    ASSERT_EQ(lib_.NewPage(), 2);
    ASSERT_EQ(lib_.SelectPage(2), 1);
    lib_.SetFillColor(1, 0, 0);
    lib_.SetLineColor(0, 0, 0);
    lib_.DrawRoundedBox(20, 180, 100, 60, 0, 2);
    lib_.SetLineColor(0, 0, 1);
    lib_.AddLinkToWeb(150, 150, 120, 100, QStringLiteral("https://example.org"), 1);
    lib_.AddLinkToWeb(30, 60, 50, 40, QStringLiteral("https://example.org/plain"), 0);

    const QSize size(300, 200);
    const QImage picture = lib_.RenderPageToImage(2, size, Qt::white);
    ASSERT_EQ(picture.size(), size) << lib_.LastRenderError().toStdString();
    const QString saved = asFile(lib_.SaveToMemory(), QStringLiteral("drawn.pdf"));
    const QImage expected = test::popplerPicture(saved, 2, size);
    const test::PictureMismatch mismatch = test::comparePictures(picture, expected, 24, 1);
    EXPECT_EQ(mismatch.share, 0.0) << mismatch.describe().toStdString();
    EXPECT_EQ(picture.pixelColor(150, 100), QColor(0, 0, 255));  // left edge of the border

    const QImage grey = lib_.RenderPageToImage(2, size, QColor(200, 200, 200));
    EXPECT_EQ(grey.pixelColor(5, 195), QColor(200, 200, 200));
    EXPECT_EQ(grey.pixelColor(50, 50), QColor(255, 0, 0));
    const QImage first = lib_.RenderPageToImage(1, size, Qt::white);
    EXPECT_EQ(first.pixelColor(50, 50), QColor(Qt::white));
    EXPECT_TRUE(lib_.RenderPageToImage(3, size, Qt::white).isNull());
    EXPECT_FALSE(lib_.LastRenderError().isEmpty());
}

}  // namespace
}  // namespace vellora
