/*
 * Tests PdfLibrary's work with a single page and with bytes in memory: taking one page out of a
 * file, saving a document to a byte array, loading bytes back, and rendering a page to a QImage.
 * The library's results are checked against independent tools from the support headers, such as
 * qpdf's check, annotation counts, extracted text and poppler pictures. Those tools need paths, so
 * saved bytes are first written into the fixture's temporary directory. Library calls return 1 on
 * success and 0 on failure. Failed loads leave an error code or render error behind, and the tests
 * read it.
 */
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

// Each test gets a fresh library and a fresh temporary directory. Files written by asFile go away
// with the directory when the test ends.
class MemoryDocumentTest : public ::testing::Test {
  protected:
    // The bytes as a file, for the independent tools.
    QString asFile(const QByteArray& data, const QString& name) {
        // The QFile is closed when it is destroyed at the return, so the bytes are flushed before
        // the caller hands the path to a tool. Opening with WriteOnly truncates, so reusing a name
        // overwrites the earlier file.
        QFile file(m_dir.filePath(name));
        // EXPECT rather than ASSERT, because gtest's fatal assertions only work in functions
        // returning void. On a failed open the path is still returned, and the tool reading it
        // then fails the test.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(data);
        return file.fileName();
    }
    QTemporaryDir m_dir;
    PdfLibrary m_lib;
};

// Each case runs the same steps. First it reads the page's size and the title and author from the
// whole file. Then it loads that page alone and checks that the same values survive. Finally it
// saves the one-page document, reloads it, and compares it with the source page in qpdf and
// poppler.
TEST_F(MemoryDocumentTest, OnePageOfAFileLooksAsInTheFileAndKeepsItsInformation) {
    // file is a corpus name, page is the page to take, and pageCount is how many pages the whole
    // file has.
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
        // The reference values come from the whole file, through the ordinary load and page
        // selection.
        ASSERT_EQ(m_lib.LoadFromFile(path), 1);
        ASSERT_EQ(m_lib.SelectPage(c.page), 1);
        const double width = m_lib.PageWidth(), height = m_lib.PageHeight();
        const QString title = m_lib.GetInformation(2), author = m_lib.GetInformation(1);
        // Removed, so the one-page document loaded next is not held beside it.
        m_lib.RemoveDocument(m_lib.SelectedDocument());

        // The document made here holds only page c.page. SourcePageCount still reports the file's
        // count, so page 1 of freeculture.pdf gives PageCount 1 and SourcePageCount 352.
        ASSERT_EQ(m_lib.LoadPageFromFile(path, c.page), 1) << m_lib.LastErrorText().toStdString();
        EXPECT_EQ(m_lib.PageCount(), 1);
        EXPECT_EQ(m_lib.SourcePageCount(), c.pageCount);
        EXPECT_DOUBLE_EQ(m_lib.PageWidth(), width);
        EXPECT_DOUBLE_EQ(m_lib.PageHeight(), height);
        EXPECT_EQ(m_lib.GetInformation(2), title);
        EXPECT_EQ(m_lib.GetInformation(1), author);
        // The document is removed before the emptiness assertion, so a failing assertion does not
        // leave it loaded.
        const QByteArray data = m_lib.SaveToMemory();
        m_lib.RemoveDocument(m_lib.SelectedDocument());
        ASSERT_FALSE(data.isEmpty());

        // Saved and loaded again, the one page is the file's page to poppler, annotations included.
        ASSERT_EQ(m_lib.LoadFromMemory(data), 1);
        EXPECT_EQ(m_lib.PageCount(), 1);
        m_lib.RemoveDocument(m_lib.SelectedDocument());
        // Each case overwrites the same copy.pdf in the temporary directory.
        const QString copy = asFile(data, QStringLiteral("copy.pdf"));
        EXPECT_TRUE(test::qpdfCheck(copy).ok()) << test::qpdfCheck(copy).output.toStdString();
        // Page 1 of the copy must carry as many annotations as the taken page had in the source.
        EXPECT_EQ(test::annotationCount(copy, 1), test::annotationCount(path, c.page));
        // Pictures at half size in pixels per point. A 612 x 792 point page, for example, is
        // compared at 306 x 396.
        const QSize size(qRound(width / 2), qRound(height / 2));
        const QImage expected = test::popplerPicture(path, c.page, size);
        ASSERT_FALSE(expected.isNull());
        const test::PictureMismatch mismatch =
            test::comparePictures(test::popplerPicture(copy, 1, size), expected, 2, 0);
        EXPECT_EQ(mismatch.share, 0.0) << mismatch.describe().toStdString();
    }
}

// An AES-256 file needs a password before any page can be taken out of it. The page saved from it
// must open without one.
TEST_F(MemoryDocumentTest, ProtectedFileGivesItsPageOnlyWithThePasswordAndUnprotected) {
    const QString path = corpusFile(QStringLiteral("qpdf-enc-aes256-user-view-owner-master.pdf"));
    // With no password set, the load fails with code 404. A wrong password gives the same code.
    EXPECT_EQ(m_lib.LoadPageFromFile(path, 1), 0);
    EXPECT_EQ(m_lib.LastErrorCode(), 404);
    m_lib.SetAdvancePassword(QStringLiteral("wrong"));
    EXPECT_EQ(m_lib.LoadPageFromFile(path, 1), 0);
    EXPECT_EQ(m_lib.LastErrorCode(), 404);
    // Neither failed attempt leaves a document behind.
    EXPECT_EQ(m_lib.DocumentCount(), 0);

    // The password is set before the load it is meant for.
    m_lib.SetAdvancePassword(QStringLiteral("view"));
    // The source file has 30 pages, but only page 1 is loaded.
    ASSERT_EQ(m_lib.LoadPageFromFile(path, 1), 1);
    EXPECT_EQ(m_lib.SourcePageCount(), 30);
    const QString copy = asFile(m_lib.SaveToMemory(), QStringLiteral("copy.pdf"));
    EXPECT_EQ(test::pdfPageCount(copy), 1);  // opens without a password
    // Text of page 1 of the source, read with the password. simplified() collapses whitespace so
    // that only the words are compared.
    EXPECT_EQ(test::pdfText(copy).simplified(),
              test::pdfText(path, 1, 1, QStringLiteral("view")).simplified());
}

// A missing file and a damaged file both fail with code 1. The error code is not checked for a
// page past the end (page 5 of 4), for bytes that start like a PDF but are not one, or for empty
// bytes. All of them must leave no document, and rendering then gives a null image.
TEST_F(MemoryDocumentTest, MissingDamagedOrShortFilesGiveNoDocument) {
    EXPECT_EQ(m_lib.LoadPageFromFile(m_dir.filePath(QStringLiteral("missing.pdf")), 1), 0);
    EXPECT_EQ(m_lib.LastErrorCode(), 1);
    EXPECT_EQ(m_lib.LoadPageFromFile(corpusFile(QStringLiteral("qpdf-issue-99.pdf")), 1), 0);
    EXPECT_EQ(m_lib.LastErrorCode(), 1);
    EXPECT_EQ(
        m_lib.LoadPageFromFile(corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")), 5), 0);
    EXPECT_EQ(m_lib.LoadFromMemory(QByteArrayLiteral("%PDF-1.4 not really")), 0);
    EXPECT_EQ(m_lib.LoadFromMemory({}), 0);
    EXPECT_EQ(m_lib.DocumentCount(), 0);
    EXPECT_TRUE(m_lib.RenderPageToImage(1, {10, 10}, Qt::white).isNull());
}

// The picture shows what was drawn as poppler shows the saved page, link borders included, on
// the paper asked for; only the page asked for is rendered.
TEST_F(MemoryDocumentTest, RenderedPictureShowsTheDrawingAndLinkBordersOnThePaperAskedFor) {
    // A new 300 x 200 document. NewPage returns the number of the page it adds, here 2.
    ASSERT_EQ(m_lib.NewDocument(300, 200), 1);
    ASSERT_EQ(m_lib.NewPage(), 2);
    ASSERT_EQ(m_lib.SelectPage(2), 1);
    m_lib.SetFillColor(1, 0, 0);
    m_lib.SetLineColor(0, 0, 0);
    // The fill and line colours set just before apply to the box.
    m_lib.DrawRoundedBox(20, 180, 100, 60, 0, 2);
    m_lib.SetLineColor(0, 0, 1);
    // The line colour is switched to blue before the links. The first link's last argument is 1,
    // the second's is 0. The blue pixel checked below lies on the first link's left edge.
    m_lib.AddLinkToWeb(150, 150, 120, 100, QStringLiteral("https://example.org"), 1);
    m_lib.AddLinkToWeb(30, 60, 50, 40, QStringLiteral("https://example.org/plain"), 0);

    // The picture has one pixel per unit of the 300 x 200 page.
    const QSize size(300, 200);
    // Rendered straight from the document in memory; a failure leaves its text in LastRenderError.
    const QImage picture = m_lib.RenderPageToImage(2, size, Qt::white);
    ASSERT_EQ(picture.size(), size) << m_lib.LastRenderError().toStdString();
    // The same document is saved and handed to poppler, as the reference for page 2.
    const QString saved = asFile(m_lib.SaveToMemory(), QStringLiteral("drawn.pdf"));
    const QImage expected = test::popplerPicture(saved, 2, size);
    const test::PictureMismatch mismatch = test::comparePictures(picture, expected, 24, 1);
    EXPECT_EQ(mismatch.share, 0.0) << mismatch.describe().toStdString();
    EXPECT_EQ(picture.pixelColor(150, 100), QColor(0, 0, 255));  // left edge of the border

    // The last argument is the paper colour. Near the bottom-left corner, at (5, 195), nothing is
    // drawn, so the grey shows. At (50, 50) the red box covers it.
    const QImage grey = m_lib.RenderPageToImage(2, size, QColor(200, 200, 200));
    EXPECT_EQ(grey.pixelColor(5, 195), QColor(200, 200, 200));
    EXPECT_EQ(grey.pixelColor(50, 50), QColor(255, 0, 0));
    // Page 1 was never drawn on, so the point that is red on page 2 is plain paper here.
    const QImage first = m_lib.RenderPageToImage(1, size, Qt::white);
    EXPECT_EQ(first.pixelColor(50, 50), QColor(Qt::white));
    // The document has two pages, so page 3 gives a null image and leaves a reason.
    EXPECT_TRUE(m_lib.RenderPageToImage(3, size, Qt::white).isNull());
    EXPECT_FALSE(m_lib.LastRenderError().isEmpty());
}

}  // namespace
}  // namespace vellora
