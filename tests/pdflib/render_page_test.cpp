/*
 * Tests PageRenderer: opening a PDF with an optional password, page count and size in points,
 * rendering a page at a given dpi, and writing a page as a JPEG. SetUp makes sure a GUI
 * application exists before any renderer is used. pdftoppm from poppler serves as an independent
 * reference. inkBox reduces both pictures to the box around their dark pixels, in fractions of the
 * picture size, so that pictures of slightly different pixel size can be compared. Failed opens,
 * renders and JPEG writes must leave a reason and write no file.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QImageReader>
#include <QProcess>
#include <QTemporaryDir>

#include <cmath>

#include "pdf_test_fixtures.h"
#include "pdflib/page_renderer.h"
#include "support/gui_application.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

using test::corpusFile;

// Each test gets its own temporary directory for reference pictures and JPEG output.
class PageRendererTest : public ::testing::Test {
  protected:
    // Called before any PageRenderer is made in a test.
    void SetUp() override {
        test::ensureGuiApplication();
        ASSERT_TRUE(m_dir.isValid());
    }
    QTemporaryDir m_dir;
};

// The box around the page's dark pixels, as a share of the picture's width and height, so that
// pictures of different resolution can be compared.
QRectF inkBox(const QImage& image) {
    // left and top start past the far edges and right and bottom at -1, so the first dark pixel
    // sets all four.
    int left = image.width(), top = image.height(), right = -1, bottom = -1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // A pixel counts as ink when its grey value is below 128 of 255.
            if (qGray(image.pixel(x, y)) < 128) {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    }
    // No dark pixel at all gives an empty rectangle, which the callers test with isEmpty.
    if (right < 0) return {};
    // Right and bottom are inclusive, hence the +1. Dark pixels in columns 10 to 19 of a
    // 100-pixel-wide picture give left 0.10 and width 0.10.
    return QRectF(double(left) / image.width(), double(top) / image.height(),
                  double(right - left + 1) / image.width(),
                  double(bottom - top + 1) / image.height());
}

// The same page as poppler renders it: an independent reference for orientation and placement.
QImage popplerPage(const QString& pdf, int page, int dpi, const QString& prefix) {
    // -f and -l restrict pdftoppm to one page. -singlefile writes prefix.png without a page-number
    // suffix, which is the name loaded below.
    QProcess tool;
    tool.start(QStringLiteral("pdftoppm"),
               {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                QString::number(page), QStringLiteral("-l"), QString::number(page),
                QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    // A timeout after a minute or a non-zero exit gives a null image.
    if (!tool.waitForFinished(60000) || tool.exitCode() != 0) return {};
    return QImage(prefix + QStringLiteral(".png"));
}

// Pages turned by 90, 180, 270 and 0 degrees: the size is the page as shown, the picture is
// points * dpi / 72, and the content sits where an independent reader puts it.
TEST_F(PageRendererTest, PageAt60DpiHasTheShownSizeAndItsContentWherePopplerPutsIt) {
    const QString pdf = corpusFile(QStringLiteral("pysample-habibi-rotated.pdf"));
    PageRenderer renderer;
    ASSERT_TRUE(renderer.open(pdf, {})) << renderer.lastError().toStdString();
    ASSERT_EQ(renderer.pageCount(), 4);
    // Page n of the file is turned by rotations[n - 1]. turned holds for 90 and 270.
    const int rotations[] = {90, 180, 270, 0};
    for (int page = 1; page <= 4; ++page) {
        SCOPED_TRACE(page);
        const bool turned = rotations[page - 1] % 180 != 0;
        const QSizeF points = renderer.pageSizePoints(page);
        // The size is the page as shown, so width and height swap on turned pages.
        EXPECT_NEAR(points.width(), turned ? 841.89 : 595.276, 0.01);
        EXPECT_NEAR(points.height(), turned ? 595.276 : 841.89, 0.01);

        const QImage image = renderer.render(page, 60);
        ASSERT_FALSE(image.isNull()) << renderer.lastError().toStdString();
        // points * dpi / 72, rounded. 595.276 * 60 / 72 = 496.06 gives 496, and 841.89 * 60 / 72 =
        // 701.58 gives 702.
        EXPECT_EQ(image.width(), std::lround(points.width() * 60 / 72));
        EXPECT_EQ(image.height(), std::lround(points.height() * 60 / 72));

        const QImage reference =
            popplerPage(pdf, page, 60, m_dir.filePath(QStringLiteral("ref%1").arg(page)));
        ASSERT_FALSE(reference.isNull());
        // poppler rounds the picture size up, so it may be one pixel larger.
        EXPECT_NEAR(reference.width(), image.width(), 1);
        EXPECT_NEAR(reference.height(), image.height(), 1);
        const QRectF ink = inkBox(image), expected = inkBox(reference);
        ASSERT_FALSE(expected.isEmpty());
        // 0.02 of the width is about 10 pixels on a 496-pixel-wide picture.
        EXPECT_NEAR(ink.left(), expected.left(), 0.02);
        EXPECT_NEAR(ink.top(), expected.top(), 0.02);
        EXPECT_NEAR(ink.right(), expected.right(), 0.02);
        EXPECT_NEAR(ink.bottom(), expected.bottom(), 0.02);
    }
}

TEST_F(PageRendererTest, JpegFileHoldsThePageOnWhitePaper) {
    PageRenderer renderer;
    ASSERT_TRUE(renderer.open(corpusFile(QStringLiteral("pysample-minimal-document.pdf")), {}));
    const QString jpeg = m_dir.filePath(QStringLiteral("PDFView.jpg"));
    ASSERT_TRUE(renderer.renderToJpeg(1, 60, jpeg)) << renderer.lastError().toStdString();

    QImageReader reader(jpeg);
    // The reader's format comes from the file's content, so this checks that the file really is a
    // JPEG.
    EXPECT_EQ(reader.format(), QByteArray("jpeg"));
    const QImage image = reader.read();
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(image.size(), QSize(496, 702));  // 595.276 x 841.89 points at 60 dpi
    // Margins are paper, not the black that a transparent background turns into in a JPEG.
    EXPECT_GT(qGray(image.pixel(2, 2)), 245);
    EXPECT_GT(qGray(image.pixel(image.width() - 3, image.height() - 3)), 245);
    EXPECT_FALSE(inkBox(image).isEmpty());
}

// An AES-256 file whose user password is "view".
TEST_F(PageRendererTest, LockedFileOpensOnlyWithItsPassword) {
    const QString pdf = corpusFile(QStringLiteral("qpdf-enc-aes256-user-view-owner-master.pdf"));
    PageRenderer renderer;
    // Without the password, opening fails with this exact text. pageCount stays 0 and render gives
    // a null image.
    EXPECT_FALSE(renderer.open(pdf, {}));
    EXPECT_EQ(renderer.lastError(), QStringLiteral("A password is needed"));
    EXPECT_EQ(renderer.pageCount(), 0);
    EXPECT_TRUE(renderer.render(1, 60).isNull());

    // The same renderer opens the file once given the password.
    ASSERT_TRUE(renderer.open(pdf, QStringLiteral("view"))) << renderer.lastError().toStdString();
    EXPECT_EQ(renderer.pageCount(), 30);
    // Page 30 is the last page.
    EXPECT_FALSE(renderer.render(30, 30).isNull());
}

TEST_F(PageRendererTest, BadRequestsFailWithAReasonAndWriteNothing) {
    PageRenderer renderer;
    // A damaged file and a missing one both fail to open, the missing one with this exact text.
    EXPECT_FALSE(renderer.open(corpusFile(QStringLiteral("qpdf-issue-99.pdf")), {}));
    EXPECT_FALSE(renderer.lastError().isEmpty());
    EXPECT_FALSE(renderer.open(m_dir.filePath(QStringLiteral("missing.pdf")), {}));
    EXPECT_EQ(renderer.lastError(), QStringLiteral("File not found"));

    // After the failed opens, the same renderer still opens a good file.
    ASSERT_TRUE(renderer.open(corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")), {}));
    // Pages 0 and 5 fall outside 1..4, and a dpi of 0 is refused.
    EXPECT_TRUE(renderer.render(0, 60).isNull());
    EXPECT_TRUE(renderer.render(5, 60).isNull());
    EXPECT_TRUE(renderer.render(1, 0).isNull());
    EXPECT_TRUE(renderer.render(1, 1e6).isNull());  // would need terabytes
    EXPECT_FALSE(renderer.lastError().isEmpty());

    // A JPEG in a folder that does not exist fails, and nothing appears at that path.
    const QString inMissingFolder = m_dir.filePath(QStringLiteral("no/such/folder/page.jpg"));
    EXPECT_FALSE(renderer.renderToJpeg(1, 60, inMissingFolder));
    EXPECT_FALSE(QFile::exists(inMissingFolder));
    // Page 9 does not exist in the four-page file, so rendering to JPEG fails and no file is
    // written.
    EXPECT_FALSE(renderer.renderToJpeg(9, 60, m_dir.filePath(QStringLiteral("p9.jpg"))));
    EXPECT_FALSE(QFile::exists(m_dir.filePath(QStringLiteral("p9.jpg"))));
}

}  // namespace
}  // namespace vellora
