/*
 * Checks renderDocumentPreview, which draws page 1 of a document, a blank A4 page for index -1, or
 * nothing for -2, with the ticked watermarks on it, scaled into a 400 x 400 pixel box. The
 * fixture's one PdfLibrary and FirstPageCache serve every preview of a test, so each call loads
 * the page through the cache. Results are judged by shareOf, the share of a rectangle's pixels in
 * a colour, on rectangles worked out from 0.475 pixels a point. The last test drives
 * FirstPageCache on its own: a page is read again only once its file's modification time changes.
 */
#include <gtest/gtest.h>

#include <cmath>

#include <QFile>
#include <QTemporaryDir>

#include "engine_test_documents.h"
#include "pdflib/pdf_library.h"
#include "preview/document_preview.h"
#include "preview/first_page_cache.h"
#include "preview_test_pages.h"
#include "support/gui_application.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

using test::corpusFile;
using test::shareOf;

// QColor takes red, green and blue in that order, while watermark colours are 0x00BBGGRR, so
// box(0xFF0000, ...) is checked against kBlue and box(0x0000FF, ...) against kRed.
const QColor kBlue(0, 0, 255);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kWhite(255, 255, 255);
const QColor kBlock(250, 220, 120);  // writePatternPdf's block

// A rectangle filled in `colour` (0x00BBGGRR), w x h points at a grid cell, 30 points in.
CWatermarkData box(int colour, double w, double h, int position) {
    CWatermarkData b = test::shapeWatermark(1, w, h, position, 30);
    // Fill and line get the same colour, so the whole box, its edge included, counts toward
    // shareOf in one colour.
    b.pShape()->FillClr = colour;
    b.pShape()->LineClr = colour;
    return b;
}

// Each test renders through the same library and cache, so one that opens a document also leaves
// its first page in the cache.
class DocumentPreviewTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ensureGuiApplication(); }

    // An empty document leaves the request's record at its default; 400 x 400 pixels fit an A4
    // portrait page as 283 x 400, since 595 / 842 x 400 is about 282.7.
    QImage preview(int index, const CWatermarkList& watermarks, const QString& document = {},
                   const SSetting& settings = {}) {
        DocumentPreviewRequest r;
        r.documentIndex = index;
        if (!document.isEmpty()) r.document = test::documentRecord(document);
        r.watermarks = watermarks;
        r.settings = settings;
        r.pixelSize = QSize(400, 400);
        return renderDocumentPreview(library, r, cache);
    }
    QString file(const QString& name) const { return dir.filePath(name); }

    QTemporaryDir dir;
    PdfLibrary library;
    FirstPageCache cache;
};

// A4 portrait in 400 x 400: 283 x 400 pixels, 0.475 pixels a point. Cell 2 (top left) of a box
// 200 x 100 points, 30 points in, covers about x 14..109 and y 14..62.
const QRect kTopLeft(20, 20, 80, 35);
// In 400 pixels for 842 points a box of 200 x 100 points is 95 x 47.5 pixels and 30 points in is
// about 14 pixels, so in the bottom right it spans about x 174..269 and y 338..386.
const QRect kBottomRight(180, 345, 80, 35);  // cell 7

TEST_F(DocumentPreviewTest, NothingForMinusTwoAndEveryTickedWatermarkOnABlankA4ForMinusOne) {
    CWatermarkData onlyPageTwo = box(0xFF0000, 200, 100, 2);
    onlyPageTwo.pShape()->PageOnSel = 1;
    onlyPageTwo.pShape()->PageNum = QStringLiteral("2");
    CWatermarkData unticked = box(0x0000FF, 200, 100, 7);
    unticked.WMOnCheck = 0;
    const CWatermarkList watermarks{onlyPageTwo, unticked};

    // Index -2 asks for no preview at all and gets a null image.
    EXPECT_TRUE(preview(-2, watermarks).isNull());
    const QImage blank = preview(-1, watermarks);
    ASSERT_EQ(blank.size(), QSize(283, 400));
    // On a page without a document no page selection applies; the unticked one stays away.
    EXPECT_GT(shareOf(blank, kTopLeft, kBlue), 0.95);
    // The unticked box would be red here, so white means it was left out.
    EXPECT_GT(shareOf(blank, kBottomRight, kWhite), 0.99);
    // The band between the two cells stays white, so the blue box does not spill beyond its cell.
    EXPECT_GT(shareOf(blank, QRect(0, 100, 283, 200), kWhite), 0.99);
}

// The preview is page 1 with every ticked watermark on it, whatever pages the watermarks' own and
// the global selections name; only unticked ones stay away.
TEST_F(DocumentPreviewTest, PageOneShowsEveryTickedWatermarkWhateverItsPages) {
    const QString document = file(QStringLiteral("three.pdf"));
    // Three blank A4 pages, so the page-two watermark has a page 2 it could belong to.
    test::writeBlankPdf(document, 3, 595, 842);
    CWatermarkData everyPage = box(0xFF0000, 200, 100, 2);
    CWatermarkData onlyPageTwo = box(0x0000FF, 200, 100, 7);
    onlyPageTwo.pShape()->PageOnSel = 1;
    onlyPageTwo.pShape()->PageNum = QStringLiteral("2");
    CWatermarkData unticked = box(0x00FF00, 200, 100, 3);
    unticked.WMOnCheck = 0;
    const CWatermarkList watermarks{everyPage, onlyPageTwo, unticked};

    // Neither a selection of even pages nor a page list naming only page 3 may keep watermarks off
    // the preview's page 1.
    SSetting evenPages;
    evenPages.SetGlRangeRadio = 2;
    SSetting pageList;
    pageList.SetGlRangeNORadio = 1;
    pageList.SetGlPageNO = QStringLiteral("3");
    for (const SSetting& settings : {SSetting{}, evenPages, pageList}) {
        // Gives each of the three settings its own trace value in a failure message.
        SCOPED_TRACE(settings.SetGlRangeRadio * 10 + settings.SetGlRangeNORadio);
        const QImage shown = preview(0, watermarks, document, settings);
        ASSERT_EQ(shown.size(), QSize(283, 400));
        EXPECT_GT(shareOf(shown, kTopLeft, kBlue), 0.95);
        // The page-two-only box (0x0000FF) shows in red at bottom right; the unticked green one is
        // checked as absent by the white middle band.
        EXPECT_GT(shareOf(shown, kBottomRight, kRed), 0.95);
        EXPECT_GT(shareOf(shown, QRect(0, 100, 283, 200), kWhite), 0.99);
    }
}

TEST_F(DocumentPreviewTest, DocumentThatCannotBeShownLeavesTheWatermarksOnABlankPage) {
    const CWatermarkList watermarks{box(0xFF0000, 200, 100, 2)};
    const QImage blank = preview(-1, watermarks);
    const QString locked = corpusFile(QStringLiteral("qpdf-enc-aes256-user-view-owner-master.pdf"));
    // A file that is not there, a damaged file and a protected one each end in the same blank page
    // as index -1.
    for (const QString& document : {file(QStringLiteral("missing.pdf")),
                                    corpusFile(QStringLiteral("qpdf-issue-99.pdf")), locked}) {
        SCOPED_TRACE(document.toStdString());
        DocumentPreviewRequest r;
        r.documentIndex = 0;
        r.document.FileName = QStringLiteral("doc.pdf");
        r.document.FilePath = document;
        r.document.FileIsLock = document == locked ? 0 : 1;
        r.watermarks = watermarks;
        r.pixelSize = QSize(400, 400);
        EXPECT_EQ(renderDocumentPreview(library, r, cache), blank);
    }
    // Failed loads leave no document open in the library.
    EXPECT_EQ(library.DocumentCount(), 0);
}

TEST_F(DocumentPreviewTest, WatermarkWhosePictureOrSourceIsMissingIsLeftOut) {
    const CWatermarkData shape = box(0xFF0000, 200, 100, 2);
    const CWatermarkList alone{shape};
    const CWatermarkList withMissing{
        test::imageWatermark(file(QStringLiteral("gone.png")), 200, 200, 3),
        test::pdfPageWatermark(file(QStringLiteral("gone.pdf")), {1}), shape};
    // An image and a PDF page whose files are gone add nothing: the picture equals the one with
    // the shape alone.
    EXPECT_EQ(preview(-1, withMissing), preview(-1, alone));
}

TEST_F(DocumentPreviewTest, PageScaledToHalfSitsInTheMiddleOfItsPage) {
    const QString document = file(QStringLiteral("red.pdf"));
    test::writeColourPagesPdf(document, {kRed}, 595, 842);
    SSetting half;
    half.SetGlblPageSc = 1;
    half.SetGlPageSc = 50;
    half.SetGlPos = 3;
    const QImage shown = preview(0, {}, document, half);
    // Half of 283 x 400 is 141.5 x 200, centred at ((283 - 141.5) / 2, (400 - 200) / 2) = (70.75,
    // 100).
    ASSERT_EQ(shown.size(), QSize(283, 400));
    // The page covers 141.5 x 200 pixels from (70.75, 100), and nothing else is red.
    EXPECT_GT(shareOf(shown, QRect(73, 102, 137, 196), kRed), 0.99);
    // The white bands stop about 3 pixels short of the page's edges (97 against 100, 303 against
    // 300, 68 against 70.75, 215 against 212.25) to leave room for blended edge pixels.
    EXPECT_GT(shareOf(shown, QRect(0, 0, 283, 97), kWhite), 0.99);
    EXPECT_GT(shareOf(shown, QRect(0, 303, 283, 97), kWhite), 0.99);
    EXPECT_GT(shareOf(shown, QRect(0, 0, 68, 400), kWhite), 0.99);
    EXPECT_GT(shareOf(shown, QRect(215, 0, 68, 400), kWhite), 0.99);
}

// The preview scales page 1 by the run's rule, whichever pages the global selection names: a
// scale that is not above 0 percent scales nothing.
TEST_F(DocumentPreviewTest, PageIsScaledExactlyWhenTheRunScalesPages) {
    const QString document = file(QStringLiteral("red.pdf"));
    // Two red pages: unscaled, page 1 fills the whole preview in red.
    test::writeColourPagesPdf(document, {kRed, kRed}, 595, 842);
    const QImage whole = preview(0, {}, document);
    ASSERT_GT(shareOf(whole, whole.rect(), kRed), 0.99);
    // Zero, a negative scale and NaN must each give exactly the unscaled picture.
    for (const double scale : {0.0, -25.0, std::nan("")}) {
        SCOPED_TRACE(scale);
        SSetting settings;
        settings.SetGlblPageSc = 1;
        settings.SetGlPageSc = scale;
        EXPECT_TRUE(preview(0, {}, document, settings) == whole);
    }
    // Even pages selected still scale page 1 in the preview, with the same 50 percent placement as
    // the test above.
    SSetting evenHalf;
    evenHalf.SetGlRangeRadio = 2;
    evenHalf.SetGlblPageSc = 1;
    evenHalf.SetGlPageSc = 50;
    const QImage half = preview(0, {}, document, evenHalf);
    EXPECT_GT(shareOf(half, QRect(73, 102, 137, 196), kRed), 0.99);
    EXPECT_GT(shareOf(half, QRect(0, 0, 283, 97), kWhite), 0.99);
}

// A date/time box is placed in its cell, then moved by its offset: right and down, in points.
TEST_F(DocumentPreviewTest, DateTimeBoxMovesByItsOffset) {
    CWatermarkData w = test::dateTimeWatermark(QStringLiteral("{yyyy-MM-dd}"), 3, 30);
    const QRect placed = test::inkBox(preview(-1, {w}), kWhite);
    ASSERT_FALSE(placed.isEmpty());
    w.pDateTime()->PX = 100;
    w.pDateTime()->PY = 200;
    const QRect moved = test::inkBox(preview(-1, {w}), kWhite);
    // 400 pixels for 842 points.
    EXPECT_NEAR(moved.left() - placed.left(), 100 * 400 / 842.0, 1.5);
    // 200 points down is about 95 pixels; width and height stay within 1 pixel, so the box moves
    // without changing size.
    EXPECT_NEAR(moved.top() - placed.top(), 200 * 400 / 842.0, 1.5);
    EXPECT_NEAR(moved.width(), placed.width(), 1);
    EXPECT_NEAR(moved.height(), placed.height(), 1);
}

TEST_F(DocumentPreviewTest, BackgroundWatermarkShowsOnlyWhereThePageIsWhite) {
    const QString document = file(QStringLiteral("pattern.pdf"));
    test::writePatternPdf(document, 595, 842);  // left half coloured
    CWatermarkData wide = box(0xFF0000, 500, 100, 6);
    // The 500-point box spans both halves of the page, over the coloured block on the left and
    // white on the right.
    const QRect left(30, 25, 100, 35), right(155, 25, 100, 35);
    const QImage front = preview(0, {wide}, document);
    EXPECT_GT(shareOf(front, left, kBlue), 0.95);
    EXPECT_GT(shareOf(front, right, kBlue), 0.95);
    wide.pShape()->AsBK = 1;
    const QImage behind = preview(0, {wide}, document);
    // Behind the content the box is hidden where the block is coloured and shows only on the white
    // half.
    EXPECT_GT(shareOf(behind, left, kBlock), 0.95);
    EXPECT_GT(shareOf(behind, right, kBlue), 0.95);
}

TEST_F(DocumentPreviewTest, WhiteTextShowsOnColourAndNotOnWhite) {
    const QString document = file(QStringLiteral("pattern.pdf"));
    test::writePatternPdf(document, 595, 842);
    CWatermarkData text = test::textWatermark(QStringLiteral("WWWWWWWWWW"), 3, 20);
    text.pText()->CharClr = 0xFFFFFF;
    text.pText()->FixOrFit = 0;  // across the whole width, both halves, above the dark band
    text.pText()->PBottom = 500;
    const QImage page = preview(0, {}, document);
    const QImage withText = preview(0, {text}, document);
    const QRect upperLeft(0, 0, 141, 180), upperRight(142, 0, 141, 180);
    // The page's upper left has no white at all, so any white found there later comes from the
    // text.
    EXPECT_EQ(shareOf(page, upperLeft, kWhite), 0.0);
    // Tolerance 10 counts near-white pixels; 0.002 asks only for some letter strokes in the area.
    EXPECT_GT(shareOf(withText, upperLeft.adjusted(0, 0, 0, 220), kWhite, 10), 0.002);
    // On the white right half white text leaves the picture unchanged, pixel for pixel.
    EXPECT_EQ(withText.copy(upperRight.adjusted(0, 0, 0, 220)),
              page.copy(upperRight.adjusted(0, 0, 0, 220)));
}

TEST_F(DocumentPreviewTest, LinkWithABorderShowsItsFrame) {
    CWatermarkData linked = box(0x00FF00, 200, 100, 3);
    linked.pShape()->AppLink = 1;
    linked.pShape()->LinkWeb = QStringLiteral("https://example.org");
    linked.pShape()->LinkBorder = 0;
    const QImage plain = preview(-1, {linked});
    // Without a border no pixel is near blue; the green box (0x00FF00 in either colour order) has
    // no blue in it.
    EXPECT_EQ(shareOf(plain, plain.rect(), kBlue, 20), 0.0);
    linked.pShape()->LinkBorder = 1;
    const QImage framed = preview(-1, {linked});
    // The frame runs around the box: 95 x 48 pixels in the middle of the page.
    EXPECT_GT(shareOf(framed, QRect(94, 176, 95, 1), kBlue, 60) +
                  shareOf(framed, QRect(94, 177, 95, 1), kBlue, 60),
              0.9);
    EXPECT_GT(shareOf(framed, framed.rect(), kBlue, 20), 0.002);
}

TEST(FirstPageCacheTest, ShownPageIsNotReadAgainUntilItsFileChanges) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("doc.pdf"));
    const QString other = dir.filePath(QStringLiteral("other.pdf"));
    test::writePatternPdf(path, 300, 300, 0, kRed);
    // Equal sizes in bytes mean only the modification time can tell the two files apart.
    test::writePatternPdf(other, 300, 300, 0, kGreen);  // the same size in bytes
    ASSERT_EQ(QFileInfo(path).size(), QFileInfo(other).size());
    const QDateTime modified = QFileInfo(path).lastModified();

    PdfLibrary library;
    FirstPageCache cache;
    // Loads through the cache, renders a 10 x 10 picture of page 1, then removes the document, so
    // each call starts with an empty library.
    const auto firstPageColour = [&] {
        int pages = 0;
        EXPECT_TRUE(cache.load(library, path, {}, pages));
        EXPECT_EQ(pages, 1);
        EXPECT_EQ(library.PageCount(), 1);
        const QImage picture = library.RenderPageToImage(1, {10, 10}, kWhite);
        library.RemoveDocument(library.SelectedDocument());
        return picture.pixelColor(2, 2);
    };
    EXPECT_EQ(firstPageColour(), kRed);

    // Other content under the same time and size: the page in memory is shown.
    QFile::remove(path);
    // QFile::copy does not overwrite an existing file, so the old one is removed first.
    ASSERT_TRUE(QFile::copy(other, path));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    // Restores the first file's modification time, so the cache sees the same time and size as
    // before.
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    EXPECT_EQ(firstPageColour(), kRed);
    // The cache still holds one entry for the one path.
    EXPECT_EQ(cache.size(), 1);

    QFile touched(path);
    ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
    ASSERT_TRUE(touched.setFileTime(modified.addSecs(5), QFileDevice::FileModificationTime));
    touched.close();
    // A newer modification time makes the cache read the file again, and the same entry is
    // replaced rather than a second one added.
    EXPECT_EQ(firstPageColour(), kGreen);
    EXPECT_EQ(cache.size(), 1);
}

}  // namespace
}  // namespace vellora
