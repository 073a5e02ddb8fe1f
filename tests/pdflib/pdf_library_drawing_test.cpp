/*
 * Tests that drawing through PdfLibrary lands where it is asked to. Each test loads generated
 * fixture pages, draws shapes, text, layers or captured pages, saves, and checks the result from
 * outside by rendering it, extracting text or reading its objects. Drawing coordinates are in
 * points from the bottom left of the page as shown, boxes are given by their top-left corner,
 * width and height, and rendered pixels are read back in the same coordinates. CapturePage turns a
 * page into a reusable drawing and removes that page from its document, so several tests clone a
 * page first and capture the clone. Two helpers add shared square annotations with qpdf and scale
 * a page to half size together with its annotations.
 */
#include "pdf_test_fixtures.h"
#include "pdflib/pdf_library.h"
#include "support/pdf_render_check.h"
#include "support/test_paths.h"

#include <QFile>
#include <QJsonArray>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cmath>

namespace vellora {
namespace {

using test::RenderedPage;

const QColor kWhite(255, 255, 255);
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kBlack(0, 0, 0);
const QColor kGrey(128, 128, 128);

constexpr int kHelvetica = 4;

// Fixture: loadFixture writes in.pdf and loads it; saveAndRender saves to out.pdf, requires that
// qpdf accepts the file and renders one page.
class DrawingTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    // A document of fixture pages, loaded and with page 1 selected.
    void loadFixture(const std::vector<test::FixturePage>& pages) {
        ASSERT_TRUE(test::writeFixturePdf(path("in.pdf"), pages));
        ASSERT_EQ(m_lib.LoadFromFile(path("in.pdf")), 1) << m_lib.LastErrorText().toStdString();
    }

    // Always writes out.pdf, so a second call overwrites the first. Tests that need other pages of
    // the same save render out.pdf directly instead of saving again.
    RenderedPage saveAndRender(int page, double dpi = 72) {
        const QString out = path("out.pdf");
        EXPECT_EQ(m_lib.SaveToFile(out), 1) << m_lib.LastErrorText().toStdString();
        const auto check = test::qpdfCheck(out);
        EXPECT_TRUE(check.ok()) << check.output.toStdString() << check.errors.toStdString();
        // At 72 dpi one pixel is one point; 144 is used where checks sit within a point or two of
        // an edge.
        RenderedPage rendered = test::renderPage(out, page, dpi);
        EXPECT_FALSE(rendered.isNull());
        return rendered;
    }

    QTemporaryDir m_dir;
    PdfLibrary m_lib;
};

TEST_F(DrawingTest, ShapesLandAtTheirCoordinatesWhateverStateTheContentLeaves) {
    loadFixture({{400, 300}});
    ASSERT_EQ(m_lib.SelectPage(1), 1);
    m_lib.SetFillColor(1, 0, 0);
    m_lib.SetLineColor(1, 0, 0);
    // Filled rounded box with its top left at (20, 280), 100 × 60 and radius 15: it covers x
    // 20..120 and y 220..280.
    EXPECT_EQ(m_lib.DrawRoundedBox(20, 280, 100, 60, 15, 1), 1);
    m_lib.SetFillColor(0, 0, 1);
    // A 120 × 60 ellipse centred at (300, 240), spanning x 240..360 and y 210..270.
    EXPECT_EQ(m_lib.DrawEllipse(300, 240, 120, 60, 1), 1);
    m_lib.SetLineColor(0, 0, 0);
    m_lib.SetLineWidth(6);
    // Dashes and gaps of 10 points. The dash is reset to solid with (0, 0) before the next shape,
    // since dash settings persist.
    m_lib.SetLineDash(10, 10);
    EXPECT_EQ(m_lib.DrawLine(20, 100, 380, 100), 1);
    m_lib.SetLineDash(0, 0);
    m_lib.SetLineColor(0, 0, 1);
    EXPECT_EQ(m_lib.DrawRoundedBox(200, 60, 100, 40, 0, 0), 1);  // outline only

    const RenderedPage page = saveAndRender(1, 144);
    ASSERT_NEAR(page.widthPoints(), 400, 1);
    // Rounded box: filled inside, its rounded corner left white.
    EXPECT_TRUE(test::coloursNear(page.colourAt(70, 250), kRed));
    // A point 1.5 in from the top-left corner lies outside the arc of radius 15, so it stays
    // white; (70, 215) lies just below the box.
    EXPECT_TRUE(test::coloursNear(page.colourAt(21.5, 278.5), kWhite));
    EXPECT_TRUE(test::coloursNear(page.colourAt(70, 215), kWhite));
    // Ellipse: centre filled, bounding-box corner outside the curve.
    EXPECT_TRUE(test::coloursNear(page.colourAt(300, 240), kBlue));
    // At (245, 266), (55/60)² + (26/30)² ≈ 1.59 > 1, so the point is outside the ellipse though
    // inside its bounding box. At (355, 240), 55/60 of the half-width, the point is inside.
    EXPECT_TRUE(test::coloursNear(page.colourAt(245, 266), kWhite));
    EXPECT_TRUE(test::coloursNear(page.colourAt(355, 240), kBlue));
    // Dashed line: dashes and gaps of 10 points from x = 20.
    EXPECT_TRUE(test::coloursNear(page.colourAt(25, 100), kBlack));
    EXPECT_TRUE(test::coloursNear(page.colourAt(35, 100), kWhite));
    EXPECT_TRUE(test::coloursNear(page.colourAt(45, 100), kBlack));
    EXPECT_TRUE(test::coloursNear(page.colourAt(25, 106), kWhite));  // 6 points wide
    // Outline only: the edge is drawn, the inside stays white.
    EXPECT_TRUE(test::coloursNear(page.colourAt(200, 40), kBlue));
    EXPECT_TRUE(test::coloursNear(page.colourAt(250, 40), kWhite));
}

// Red at 50 % transparency over white renders as about (255, 128, 128). The second box, drawn
// after transparency is set back to 0, stays pure red, so later drawing follows the current
// setting.
TEST_F(DrawingTest, TransparencyHalvesTheColour) {
    loadFixture({{400, 300}});
    m_lib.SetFillColor(1, 0, 0);
    m_lib.SetTransparency(50);
    m_lib.DrawRoundedBox(50, 250, 100, 100, 0, 1);
    m_lib.SetTransparency(0);
    m_lib.DrawRoundedBox(250, 250, 100, 100, 0, 1);

    const RenderedPage page = saveAndRender(1);
    const QColor half = page.colourAt(100, 200);
    EXPECT_NEAR(half.red(), 255, 3);
    EXPECT_NEAR(half.green(), 128, 4);
    EXPECT_NEAR(half.blue(), 128, 4);
    EXPECT_TRUE(test::coloursNear(page.colourAt(300, 200), kRed, 3));
}

TEST_F(DrawingTest, TextAndRotatedTextAppearWhereDrawnAndAreExtractable) {
    loadFixture({{400, 300}});
    ASSERT_GT(m_lib.AddStandardFont(kHelvetica), 0);
    m_lib.SetTextSize(40);
    m_lib.SetTextColor(1, 0, 0);
    // Width and height are measured with the current font at size 40; the coverage boxes below are
    // built from them.
    const double width = m_lib.GetTextWidth(QStringLiteral("STAMP"));
    const double height = m_lib.GetTextHeight();
    ASSERT_GT(width, 100);
    ASSERT_GT(height, 20);
    EXPECT_EQ(m_lib.DrawText(40, 200, QStringLiteral("STAMP")), 1);
    m_lib.SetTextColor(0, 0, 1);
    EXPECT_EQ(m_lib.DrawRotatedText(360, 20, 90, QStringLiteral("UP")), 1);

    const RenderedPage page = saveAndRender(1);
    // The text stands on its baseline at y = 200: red fills the band above it, while nothing shows
    // 2 points above the measured height or in y 140..190 below.
    EXPECT_GT(page.coverage(QRectF(40, 200, width, height * 0.9), kRed), 0.2);
    EXPECT_LT(page.coverage(QRectF(40, 200 + height + 2, width, 40), kRed), 0.01);
    EXPECT_LT(page.coverage(QRectF(40, 140, width, 50), kRed), 0.01);
    // Turned a quarter anticlockwise, the text rises from its anchor on the left of x = 360.
    const double upWidth = m_lib.GetTextWidth(QStringLiteral("UP"));
    EXPECT_GT(page.coverage(QRectF(360 - height, 20, height, upWidth), kBlue), 0.2);
    // Nothing lies to the right of the anchor, which tells an anticlockwise turn from a clockwise
    // one.
    EXPECT_LT(page.coverage(QRectF(362, 20, 30, upWidth), kBlue), 0.01);

    const QString text = test::pdfText(path("out.pdf"));
    EXPECT_TRUE(text.contains(QStringLiteral("STAMP"))) << text.toStdString();
}

TEST_F(DrawingTest, UnderlineIsDrawnBelowTheBaseline) {
    loadFixture({{400, 300}});
    ASSERT_GT(m_lib.AddStandardFont(kHelvetica), 0);
    m_lib.SetTextSize(30);
    m_lib.SetTextColor(0, 0, 0);
    m_lib.SetTextUnderline(1);
    m_lib.DrawText(40, 150, QStringLiteral("under"));
    const double width = m_lib.GetTextWidth(QStringLiteral("under"));
    const RenderedPage page = saveAndRender(1, 144);
    // A solid bar under the whole word, where letters leave the baseline gaps.
    bool found = false;
    // Scans the rows from 140 to 150 in half-point steps for a thin line that is almost fully
    // black across the word, trimmed by 2 points at each end. The bottoms of the letters alone
    // leave gaps, so only an underline passes.
    for (double y = 140; y < 150 && !found; y += 0.5) {
        found = page.coverage(QRectF(42, y, width - 4, 0.1), kBlack, 80) > 0.95;
    }
    EXPECT_TRUE(found);
}

TEST_F(DrawingTest, SubsetFontTextIsEmbeddedAndExtractable) {
    loadFixture({{400, 300}, {400, 300}});
    // Cyrillic text, whose glyphs the subset of the named family has to supply.
    const QString text = QStringLiteral("Привет мир");
    ASSERT_GT(m_lib.AddSubsettedFont(QStringLiteral("DejaVu Sans"), 2, text), 0);
    m_lib.SetTextSize(24);
    m_lib.SetTextColor(0, 0, 0);
    // Drawn on page 2 first and page 1 second; both uses must still share one embedded font.
    for (int n = 2; n >= 1; --n) {
        ASSERT_EQ(m_lib.SelectPage(n), 1);
        EXPECT_EQ(m_lib.DrawText(30, 150, text), 1);
    }
    const RenderedPage page = saveAndRender(1);
    EXPECT_GT(page.coverage(QRectF(30, 150, m_lib.GetTextWidth(text), 16), kBlack, 100), 0.1);
    // Both drawings must extract as the original string.
    EXPECT_EQ(test::pdfText(path("out.pdf")).count(text), 2);
    // One embedded font serves both pages.
    const QStringList fonts = test::pdfFonts(path("out.pdf"));
    ASSERT_EQ(fonts.size(), 1);
    // Subset font names carry a prefix that ends in "+". The second check wants three "yes" flags
    // in a row in the listing line.
    EXPECT_TRUE(fonts.front().contains(QRegularExpression(QStringLiteral("\\+DejaVuSans"))))
        << fonts.front().toStdString();
    EXPECT_TRUE(fonts.front().contains(QRegularExpression(QStringLiteral("yes\\s+yes\\s+yes"))))
        << fonts.front().toStdString();
}

TEST_F(DrawingTest, FontAskedForAgainIsTheSameFontAndMissingOnesAreRefused) {
    loadFixture({{400, 300}});
    const int helvetica = m_lib.AddStandardFont(kHelvetica);
    ASSERT_GT(helvetica, 0);
    EXPECT_EQ(m_lib.FontName(), QStringLiteral("Helvetica"));
    // Asking again for the same standard font returns the same id, and another font number gives a
    // different font.
    EXPECT_EQ(m_lib.AddStandardFont(kHelvetica), helvetica);
    EXPECT_NE(m_lib.AddStandardFont(kHelvetica + 1), helvetica);
    const int dejavu =
        m_lib.AddSubsettedFont(QStringLiteral("DejaVu Sans"), 2, QStringLiteral("ab"));
    ASSERT_GT(dejavu, 0);
    // Spaces around the family name do not make a new font.
    EXPECT_EQ(m_lib.AddSubsettedFont(QStringLiteral(" DejaVu Sans "), 2, QStringLiteral("cd")),
              dejavu);
    // An unknown family is refused with a reason, and standard font 14 is refused too.
    EXPECT_EQ(m_lib.AddTrueTypeFont(QStringLiteral("No Such Family [Bold] {1252}"), 0), 0);
    EXPECT_FALSE(m_lib.LastErrorText().isEmpty());
    EXPECT_EQ(m_lib.AddStandardFont(14), 0);
    EXPECT_EQ(m_lib.SelectFont(dejavu), 1);
    // Unknown ids are refused.
    EXPECT_EQ(m_lib.SelectFont(99999), 0);
}

TEST_F(DrawingTest, DrawingBehindIsHiddenByOpaqueContentAndShowsOnAnEmptyPage) {
    loadFixture({{400, 300, 0, 0, 0, kGrey}, {400, 300}});
    for (int n = 1; n <= 2; ++n) {
        ASSERT_EQ(m_lib.SelectPage(n), 1);
        // NewLayer starts a layer on the selected page. MoveLayer(layer, 1) puts it under the
        // page's existing content, and LayerCount counts it together with that content, giving 2.
        const int layer = m_lib.NewLayer();
        ASSERT_GT(layer, 0);
        ASSERT_EQ(m_lib.SelectLayer(layer), 1);
        m_lib.SetFillColor(1, 0, 0);
        m_lib.DrawRoundedBox(50, 250, 100, 100, 0, 1);
        ASSERT_EQ(m_lib.MoveLayer(layer, 1), 1);
        EXPECT_EQ(m_lib.LayerCount(), 2);
        // After selecting the page again, drawing goes in front.
        ASSERT_EQ(m_lib.SelectPage(n), 1);
        m_lib.SetFillColor(0, 0, 1);
        m_lib.DrawRoundedBox(250, 250, 100, 100, 0, 1);
    }
    const RenderedPage opaque = saveAndRender(1);
    // On the grey, opaque page the red box drawn behind is hidden, while on the empty page it
    // shows. The blue box, drawn in front, shows on both.
    EXPECT_TRUE(test::coloursNear(opaque.colourAt(100, 200), kGrey, 3));
    EXPECT_TRUE(test::coloursNear(opaque.colourAt(300, 200), kBlue, 3));
    const RenderedPage empty = test::renderPage(path("out.pdf"), 2);
    EXPECT_TRUE(test::coloursNear(empty.colourAt(100, 200), kRed, 3));
    EXPECT_TRUE(test::coloursNear(empty.colourAt(300, 200), kBlue, 3));
}

TEST_F(DrawingTest, ScratchPageCapturedBehindTheContent) {
    // The long way round: draw on a new page, capture it, lay it under the page.
    loadFixture({{400, 300, 0, 0, 0, kGrey}, {400, 300}});
    for (int n = 1; n <= 2; ++n) {
        ASSERT_EQ(m_lib.SelectPage(n), 1);
        // NewPage appends page 3 and capturing it removes it again, so each pass gets page 3 and
        // the count returns to 2.
        const int scratch = m_lib.NewPage();
        ASSERT_EQ(scratch, 3);
        ASSERT_EQ(m_lib.SelectPage(scratch), 1);
        m_lib.SetFillColor(1, 0, 0);
        m_lib.DrawRoundedBox(50, 250, 100, 100, 0, 1);
        const int captured = m_lib.CapturePage(scratch);
        ASSERT_GT(captured, 0);
        EXPECT_EQ(m_lib.PageCount(), 2);
        ASSERT_EQ(m_lib.SelectPage(n), 1);
        m_lib.CombineLayers();
        const int layer = m_lib.NewLayer();
        m_lib.SelectLayer(layer);
        // The captured page is drawn over the whole 400 × 300 page, with its top left at (0, 300).
        EXPECT_EQ(m_lib.DrawCapturedPage(captured, 0, 300, 400, 300), 1);
        m_lib.MoveLayer(layer, 1);
    }
    const RenderedPage opaque = saveAndRender(1);
    EXPECT_TRUE(test::coloursNear(opaque.colourAt(100, 200), kGrey, 3));
    const RenderedPage empty = test::renderPage(path("out.pdf"), 2);
    // The capture adds nothing outside the box it held, so page 2 stays white there.
    EXPECT_TRUE(test::coloursNear(empty.colourAt(100, 200), kRed, 3));
    EXPECT_TRUE(test::coloursNear(empty.colourAt(300, 200), kWhite, 3));
}

TEST_F(DrawingTest, CapturedPageIsStretchedIntoTheBoxAndStoredOnce) {
    // Page 3 is the source: red left half, blue right half, on a box not starting at 0.
    loadFixture({{400, 300}, {400, 300}, {200, 100, 0, 50, 70, kRed}});
    ASSERT_EQ(m_lib.SelectPage(3), 1);
    m_lib.SetFillColor(0, 0, 1);
    // The blue box is placed in page coordinates, not from the box origin at (50, 70). On the 200
    // × 100 page it covers x 100..200 and y 0..100, the right half.
    m_lib.DrawRoundedBox(100, 100, 100, 100, 0, 1);
    const int captured = m_lib.CapturePage(3);
    ASSERT_GT(captured, 0);
    // Capturing page 3 removed it from the document.
    ASSERT_EQ(m_lib.PageCount(), 2);
    for (int n = 1; n <= 2; ++n) {
        ASSERT_EQ(m_lib.SelectPage(n), 1);
        EXPECT_EQ(m_lib.DrawCapturedPage(captured, 50, 250, 300, 100), 1);
    }
    const RenderedPage page = saveAndRender(2);
    // Stretched to 300 x 100 at (50, 150): source x 0..100 red -> 50..200, 100..200 blue.
    EXPECT_TRUE(test::coloursNear(page.colourAt(60, 160), kRed, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(190, 240), kRed, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(210, 160), kBlue, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(340, 240), kBlue, 3));
    // The four white points lie just outside each side of the target area, x 50..350 and y
    // 150..250.
    EXPECT_TRUE(test::coloursNear(page.colourAt(40, 200), kWhite, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(360, 200), kWhite, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(200, 140), kWhite, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(200, 260), kWhite, 3));

    // One form XObject serves both pages.
    const test::PdfObjects objects = test::readPdfObjects(path("out.pdf"));
    // Counts the streams whose dictionary has /Subtype /Form; drawing the capture on two pages
    // must not copy it.
    int forms = 0;
    for (const QJsonValue& object : objects.objects) {
        const QJsonObject dict = object.toObject()
                                     .value(QStringLiteral("stream"))
                                     .toObject()
                                     .value(QStringLiteral("dict"))
                                     .toObject();
        if (dict.value(QStringLiteral("/Subtype")).toString() == QStringLiteral("/Form")) ++forms;
    }
    EXPECT_EQ(forms, 1);
}

TEST_F(DrawingTest, CaptureOfAnotherDocumentOutlivesThatDocument) {
    ASSERT_TRUE(test::writeFixturePdf(path("source.pdf"), {{400, 300}, {100, 100, 0, 0, 0, kRed}}));
    ASSERT_EQ(m_lib.LoadFromFile(path("source.pdf")), 1);
    const int source = m_lib.SelectedDocument();
    const int captured = m_lib.CapturePage(2);
    ASSERT_GT(captured, 0);
    // Loading the fixture selects the new document, so the capture is drawn there. The source is
    // removed before the save, and the drawing must still carry its content.
    loadFixture({{400, 300}});
    // The target area is x 100..150 and y 150..200, so (125, 175) lies inside it and (160, 175)
    // outside.
    ASSERT_EQ(m_lib.DrawCapturedPage(captured, 100, 200, 50, 50), 1);
    ASSERT_EQ(m_lib.RemoveDocument(source), 1);
    const RenderedPage page = saveAndRender(1);
    EXPECT_TRUE(test::coloursNear(page.colourAt(125, 175), kRed, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(160, 175), kWhite, 3));
}

TEST_F(DrawingTest, CapturedTurnedPageIsDrawnAsItIsShown) {
    // Page 2 is turned a quarter clockwise; its red strip (x 0..100 unturned) shows at the top.
    test::FixturePage turned(400, 300, 90);
    turned.content = "1 0 0 rg 0 0 100 300 re f";
    loadFixture({{400, 300}, turned});
    ASSERT_EQ(m_lib.SelectPage(2), 1);
    // The turned page reports its shown width, 300, not its unturned 400.
    ASSERT_DOUBLE_EQ(m_lib.PageWidth(), 300);
    const int captured = m_lib.CapturePage(2);
    ASSERT_GT(captured, 0);
    ASSERT_EQ(m_lib.SelectPage(1), 1);
    // The target is x 50..200 and y 50..250, so the 300 × 400 shown page is halved. The strip, the
    // top 100 points as shown, lands in y 200..250.
    ASSERT_EQ(m_lib.DrawCapturedPage(captured, 50, 250, 150, 200), 1);
    const RenderedPage page = saveAndRender(1);
    EXPECT_TRUE(test::coloursNear(page.colourAt(125, 240), kRed, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(60, 205), kRed, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(125, 190), kWhite, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(125, 100), kWhite, 3));
}

TEST_F(DrawingTest, ClearedPageShowsOnlyWhatIsDrawnAfterwards) {
    // Page scaling: the page's own content, shrunk to half, alone on the page.
    loadFixture({{400, 300, 0, 0, 0, kGrey}});
    // The clone becomes page 2 and capturing it removes it. Page 1 is then cleared and shows only
    // the capture at half size, x 100..300 and y 75..225.
    ASSERT_EQ(m_lib.ClonePages(1, 1, 1), 1);
    const int copy = m_lib.CapturePage(2);
    ASSERT_GT(copy, 0);
    ASSERT_EQ(m_lib.SelectPage(1), 1);
    ASSERT_EQ(m_lib.ClearPageContent(), 1);
    ASSERT_EQ(m_lib.DrawCapturedPage(copy, 100, 225, 200, 150), 1);
    const RenderedPage page = saveAndRender(1);
    EXPECT_TRUE(test::coloursNear(page.colourAt(200, 150), kGrey, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(50, 150), kWhite, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(200, 260), kWhite, 3));
    EXPECT_EQ(m_lib.PageCount(), 1);
}

// Adds to every page of `pdf` one square annotation, shared, over the default-user-space box
// (x, y, w, h) that draws itself red, with quad points around the same box.
void addRedSquareAnnotation(const QString& pdf, double x, double y, double w, double h) {
    using H = QPDFObjectHandle;
    QPDF document;
    const QByteArray name = QFile::encodeName(pdf);
    document.processFile(name.constData());
    // The appearance is drawn in the form's own space, 0..w × 0..h; the annotation's /Rect places
    // it on the page.
    const std::string square =
        "1 0 0 rg 0 0 " + std::to_string(w) + " " + std::to_string(h) + " re f";
    H appearance = document.newStream(square);
    appearance.getDict().replaceKey("/Type", H::newName("/XObject"));
    appearance.getDict().replaceKey("/Subtype", H::newName("/Form"));
    appearance.getDict().replaceKey("/BBox", H::newFromRectangle(H::Rectangle(0, 0, w, h)));
    H appearances = H::newDictionary();
    appearances.replaceKey("/N", appearance);
    H annotation = H::newDictionary();
    annotation.replaceKey("/Type", H::newName("/Annot"));
    annotation.replaceKey("/Subtype", H::newName("/Square"));
    annotation.replaceKey("/F", H::newInteger(4));
    annotation.replaceKey("/Rect", H::newFromRectangle(H::Rectangle(x, y, x + w, y + h)));
    // Quad points list the box corners in the order top left, top right, bottom left, bottom
    // right.
    annotation.replaceKey("/QuadPoints",
                          H::parse("[" + std::to_string(x) + " " + std::to_string(y + h) + " " +
                                   std::to_string(x + w) + " " + std::to_string(y + h) + " " +
                                   std::to_string(x) + " " + std::to_string(y) + " " +
                                   std::to_string(x + w) + " " + std::to_string(y) + "]"));
    annotation.replaceKey("/AP", appearances);
    // Entries a damaged file may hold: they are left as they are.
    H broken = H::parse("<< /Type /Annot /Rect [1 2] /QuadPoints [1 2 3] /InkList [[1 (x)]] >>");
    // Made indirect, so one object is listed on every page; a null and the malformed dictionary
    // sit beside it in each /Annots array.
    annotation = document.makeIndirectObject(annotation);
    for (H page : document.getAllPages()) {
        page.replaceKey("/Annots", H::newArray({annotation, H::newNull(), broken}));
    }
    // Written beside the source and then moved over it, so the input is not overwritten while the
    // writer may still read from it.
    const QByteArray out = QFile::encodeName(pdf + ".tmp");
    QPDFWriter writer(document, out.constData());
    writer.write();
    QFile::remove(pdf);
    QFile::rename(pdf + ".tmp", pdf);
}

// Page scaling as the run does it: page n shows only its copy at half size from (20, 30), and its
// annotations are fitted to the copy.
void scaleToHalf(PdfLibrary& lib, int n) {
    const int count = lib.PageCount();
    // The clone of page n goes to the end, as page count + 1, and capturing it removes it again.
    ASSERT_EQ(lib.ClonePages(n, n, 1), 1);
    const int copy = lib.CapturePage(count + 1);
    ASSERT_GT(copy, 0);
    ASSERT_EQ(lib.SelectPage(n), 1);
    const double width = lib.PageWidth() / 2, height = lib.PageHeight() / 2;
    ASSERT_EQ(lib.ClearPageContent(), 1);
    // A top edge at 30 + height puts the bottom of the half-size copy at y = 30.
    ASSERT_EQ(lib.DrawCapturedPage(copy, 20, 30 + height, width, height), 1);
    // Given the same box as the drawing, so the annotations map exactly as the content does.
    ASSERT_EQ(lib.FitAnnotationsToBox(20, 30 + height, width, height), 1);
}

// Page scaling: the page's annotations shrink and move with its content, on plain and turned
// pages whose boxes do not start at 0. Each page shows a blue block that a red annotation covers
// exactly; once scaled, the annotation must still cover it, leaving no blue.
TEST_F(DrawingTest, AnnotationsShrinkAndMoveWithTheirPage) {
    struct Case {
        int rotate;
        double originX, originY;
    } const cases[] = {{0, 0, 0}, {90, 50, 20}, {270, -30, 40}, {180, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotate);
        test::FixturePage page(400, 300, c.rotate, c.originX, c.originY);
        // The block and the annotation both sit 100 points in from the box origin and measure 100
        // × 50.
        const double x = c.originX + 100, y = c.originY + 100;
        page.content = "0 0 1 rg " + std::to_string(x) + " " + std::to_string(y) + " 100 50 re f";
        ASSERT_TRUE(test::writeFixturePdf(path("in.pdf"), {page}));
        addRedSquareAnnotation(path("in.pdf"), x, y, 100, 50);
        const RenderedPage original = test::renderPage(path("in.pdf"), 1);
        // Before scaling, the annotation covers the block completely: red shows and no blue does.
        ASSERT_GT(original.coverage({0, 0, 400, 400}, kRed), 0.01);
        ASSERT_EQ(original.coverage({0, 0, 400, 400}, kBlue), 0.0);

        ASSERT_EQ(m_lib.LoadFromFile(path("in.pdf")), 1);
        scaleToHalf(m_lib, 1);
        const RenderedPage scaled = saveAndRender(1);
        m_lib.RemoveDocument(m_lib.SelectedDocument());
        const QRectF whole(0, 0, scaled.widthPoints(), scaled.heightPoints());
        // Halving both sides quarters the red area.
        EXPECT_NEAR(scaled.coverage(whole, kRed), original.coverage(whole, kRed) / 4, 0.002);
        EXPECT_LT(scaled.coverage(whole, kBlue, 60), 0.0005);
        if (c.rotate == 0) {
            // Page 400 x 300 at half size from (20, 30): x -> 20 + x / 2, y -> 30 + y / 2.
            const test::PdfObjects objects = test::readPdfObjects(path("out.pdf"));
            const QJsonObject annotation =
                objects
                    .resolve(
                        objects.resolve(objects.pageDictionary(1).value("/Annots")).toArray().at(0))
                    .toObject();
            // For rotation 0, (100, 100)..(200, 150) maps to (20 + 50, 30 + 50)..(20 + 100, 30 +
            // 75), that is (70, 80, 120, 105).
            const double rect[] = {70, 80, 120, 105};
            const double quads[] = {70, 105, 120, 105, 70, 80, 120, 80};
            for (int i = 0; i < 4; ++i) {
                EXPECT_NEAR(annotation.value("/Rect").toArray().at(i).toDouble(), rect[i], 1e-3);
            }
            for (int i = 0; i < 8; ++i) {
                EXPECT_NEAR(annotation.value("/QuadPoints").toArray().at(i).toDouble(), quads[i],
                            1e-3);
            }
            // The malformed annotation at index 2 must keep its short arrays exactly as they were.
            const QJsonObject broken =
                objects
                    .resolve(
                        objects.resolve(objects.pageDictionary(1).value("/Annots")).toArray().at(2))
                    .toObject();
            EXPECT_EQ(broken.value("/Rect").toArray(), QJsonArray({1, 2}));
            EXPECT_EQ(broken.value("/QuadPoints").toArray(), QJsonArray({1, 2, 3}));
        }
    }
}

// One annotation object listed on two pages (as some producers do for headers) is fitted once
// when both pages are scaled alike: it still covers its block on each of them.
TEST_F(DrawingTest, AnnotationSharedByScaledPagesIsFittedOnce) {
    test::FixturePage page(400, 300);
    page.content = "0 0 1 rg 100 100 100 50 re f";
    ASSERT_TRUE(test::writeFixturePdf(path("in.pdf"), {page, page}));
    addRedSquareAnnotation(path("in.pdf"), 100, 100, 100, 50);
    ASSERT_EQ(m_lib.LoadFromFile(path("in.pdf")), 1);
    // Scaling page 2 after page 1 must leave the already fitted annotation alone. Fitting it again
    // would shrink it to a quarter-size box and let blue show.
    scaleToHalf(m_lib, 1);
    scaleToHalf(m_lib, 2);
    for (int n = 1; n <= 2; ++n) {
        SCOPED_TRACE(n);
        const RenderedPage scaled =
            n == 1 ? saveAndRender(1) : test::renderPage(path("out.pdf"), 2);
        // Half of the block (100, 100, 100, 50) placed from (20, 30) is x 70..120 and y 80..105.
        EXPECT_GT(scaled.coverage({70, 80, 50, 25}, kRed), 0.9);
        EXPECT_LT(scaled.coverage({0, 0, 400, 300}, kBlue, 60), 0.0005);
    }
}

TEST_F(DrawingTest, DrawingAlikeOnEveryPageIsOneSharedStream) {
    loadFixture({{400, 300}, {400, 300}, {400, 300}});
    ASSERT_GT(m_lib.AddStandardFont(kHelvetica), 0);
    m_lib.SetTextSize(20);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(m_lib.SelectPage(n), 1);
        m_lib.SetTextColor(0, 0, 0);
        m_lib.DrawText(20, 20, QStringLiteral("Page %1").arg(n));
        m_lib.SetFillColor(0, 0, 1);
        m_lib.DrawRoundedBox(300, 280, 80, 60, 5, 1);
    }
    saveAndRender(1);
    const test::PdfObjects objects = test::readPdfObjects(path("out.pdf"));
    QSet<QString> everywhere;
    QList<QSet<QString>> pages;
    for (int n = 1; n <= 3; ++n) {
        QSet<QString> refs;
        // Collects each page's content stream references; intersecting them across pages leaves
        // those that all three share.
        for (const QJsonValue& ref : objects.pageDictionary(n).value("/Contents").toArray()) {
            refs.insert(ref.toString());
        }
        pages.append(refs);
        // On the first page the shared set starts as that page's references, and each later page
        // narrows it.
        everywhere = n == 1 ? refs : everywhere.intersect(refs);
        const QString text = test::pdfText(path("out.pdf"), n, n);
        EXPECT_TRUE(text.contains(QStringLiteral("Page %1").arg(n))) << text.toStdString();
        const RenderedPage page = test::renderPage(path("out.pdf"), n);
        EXPECT_TRUE(test::coloursNear(page.colourAt(340, 250), kBlue, 3));
    }
    // Shared: the opening "q", the text's font, colour and place, and the box. Each page's own
    // streams are its content and the text itself.
    EXPECT_EQ(everywhere.size(), 3);
    for (const QSet<QString>& refs : pages) EXPECT_EQ(refs.size(), everywhere.size() + 2);
}

// Pages turned by /Rotate: drawing coordinates are those of the page as shown, upright.
class RotatedPageTest : public DrawingTest, public ::testing::WithParamInterface<int> {};

TEST_P(RotatedPageTest, DrawingIsPlacedAndUprightOnTheShownPage) {
    const int n = GetParam();
    ASSERT_EQ(m_lib.LoadFromFile(test::corpusFile(QStringLiteral("pysample-habibi-rotated.pdf"))),
              1);
    ASSERT_EQ(m_lib.SelectPage(n), 1);
    // Width and height of the page as shown after its /Rotate.
    const double w = m_lib.PageWidth(), h = m_lib.PageHeight();
    // A blue marker at the shown top-left corner, a red box centred, and text along the bottom.
    m_lib.SetFillColor(0, 0, 1);
    // The marker has its top left at (10, h − 10) and measures 60 × 40; it is checked at its
    // middle, (40, h − 30).
    m_lib.DrawRoundedBox(10, h - 10, 60, 40, 0, 1);
    m_lib.SetFillColor(1, 0, 0);
    // A 100 × 50 red box centred at (w/2, h/2), so its top left is at (w/2 − 50, h/2 + 25); it is
    // checked at the centre and 5 points in from two corners.
    m_lib.DrawRoundedBox(w / 2 - 50, h / 2 + 25, 100, 50, 0, 1);
    ASSERT_GT(m_lib.AddStandardFont(kHelvetica), 0);
    m_lib.SetTextSize(36);
    m_lib.SetTextColor(0, 0, 1);
    m_lib.DrawText(20, 20, QStringLiteral("LLLLLL"));
    const double textWidth = m_lib.GetTextWidth(QStringLiteral("LLLLLL"));

    const RenderedPage page = saveAndRender(n);
    // The render must have the shown size, so its points line up with the drawing coordinates.
    ASSERT_NEAR(page.widthPoints(), w, 1.5);
    ASSERT_NEAR(page.heightPoints(), h, 1.5);
    EXPECT_TRUE(test::coloursNear(page.colourAt(40, h - 30), kBlue, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(w / 2, h / 2), kRed, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(w / 2 - 45, h / 2 - 20), kRed, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(w / 2 + 45, h / 2 + 20), kRed, 3));
    // Upright text: a wide, low band of ink above the baseline, none below it.
    EXPECT_GT(page.coverage(QRectF(20, 20, textWidth, 24), kBlue), 0.2);
    // The capital L has no descender, so ink lies in the 24 points above the baseline and none in
    // the band 30 points up or in y 0..18 below.
    EXPECT_LT(page.coverage(QRectF(20, 20 + 30, textWidth, 30), kBlue), 0.01);
    EXPECT_LT(page.coverage(QRectF(20, 0, textWidth, 18), kBlue), 0.01);
}

// One instance for each page of the four-page sample.
INSTANTIATE_TEST_SUITE_P(HabibiPages, RotatedPageTest, ::testing::Values(1, 2, 3, 4));

}  // namespace
}  // namespace vellora
