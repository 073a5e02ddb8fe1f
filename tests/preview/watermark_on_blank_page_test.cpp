/*
 * Checks the editor preview, which draws one watermark entry on a framed A4 page scaled into the
 * requested size. The tests find the watermark's ink with inkInside. They cover where each kind
 * lands, that the tick and page choice do not matter, the grey paper behind white text, how
 * visible the default shadow is, macros drawn literally, and a missing picture. The fixture's
 * PdfLibrary must end with no open documents.
 */
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "engine_test_documents.h"
#include "pdflib/pdf_library.h"
#include "preview/watermark_on_blank_page.h"
#include "preview_test_pages.h"
#include "support/gui_application.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

using test::corpusFile;

// The character size is raised to 40 so the text leaves enough ink to measure.
CWatermarkData bigText(const QString& text) {
    CWatermarkData w = test::textWatermark(text, 3, 20);
    w.pText()->CharSize = 40;
    return w;
}

// The ink inside the page's frame.
QRect inkInside(const QImage& picture, const QColor& paper = kEditorPaper) {
    // One pixel is cut from each edge to drop the frame. The box is then in the coordinates of the
    // cropped image, so callers that compare with whole-picture positions shift it by (1, 1). The
    // tolerance is 20.
    return test::inkBox(picture.copy(picture.rect().adjusted(1, 1, -1, -1)), paper, 20);
}

class EditorPreviewTest : public ::testing::Test {
  protected:
    void SetUp() override { test::ensureGuiApplication(); }
    QImage preview(const CWatermarkData& entry) {
        // A 300 x 300 request gives a 212 x 300 picture, because an A4 page is 595 x 842 points
        // and 300 * 595 / 842 is about 212.
        return renderEditorPreview(library, entry, QSize(300, 300));
    }
    PdfLibrary library;
};

TEST_F(EditorPreviewTest, EachKindShowsOnAFramedWhiteA4PageWhereItsPlacementPutsIt) {
    CWatermarkData dateTime;
    dateTime.SetType(1);
    dateTime.pDateTime()->Font = QStringLiteral("Helvetica");
    // Position 2 is the top-left cell, as in the grid test, and the 30-point offsets keep the text
    // near that corner of the picture.
    dateTime.pDateTime()->Position = 2;
    dateTime.pDateTime()->PTop = dateTime.pDateTime()->PLeft = 30;
    struct Case {
        const char* kind;
        CWatermarkData entry;
        QRect within;  // where the ink must lie, in pixels of the 212 x 300 picture
    } const cases[] = {
        {"text", bigText(QStringLiteral("Draft")), QRect(56, 125, 100, 50)},
        {"date and time", dateTime, QRect(5, 5, 100, 30)},
        {"image",
         test::imageWatermark(corpusFile(QStringLiteral("pysample-image.jpg")), 150, 100, 8, 30),
         QRect(140, 5, 68, 50)},
        {"PDF page",
         test::pdfPageWatermark(corpusFile(QStringLiteral("pysample-minimal-document.pdf")), {1}),
         QRect(33, 33, 146, 234)},
        {"shape", test::shapeWatermark(2, 100, 100, 0, 30), QRect(5, 250, 50, 45)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        const QImage picture = preview(c.entry);
        ASSERT_EQ(picture.size(), QSize(212, 300));
        // The corner pixels belong to the frame, and (2, 150), just inside the left edge, must be
        // bare paper.
        EXPECT_EQ(picture.pixelColor(0, 0), kEditorPageFrame);
        EXPECT_EQ(picture.pixelColor(211, 299), kEditorPageFrame);
        EXPECT_EQ(picture.pixelColor(2, 150), kEditorPaper);
        // The shift undoes the one-pixel crop, so the box can be compared with the
        // picture-coordinate rectangles in the cases.
        const QRect ink = inkInside(picture).translated(1, 1);
        EXPECT_FALSE(ink.isEmpty());
        EXPECT_TRUE(c.within.contains(ink))
            << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    }
}

TEST_F(EditorPreviewTest, WatermarkShowsWhateverItsTickAndPagesAndWhiteShowsToo) {
    CWatermarkData text = bigText(QStringLiteral("Draft"));
    const QImage ticked = preview(text);
    // Unticking the entry and limiting it to page 2 must not change the preview: the preview shows
    // the watermark regardless.
    text.WMOnCheck = 0;
    text.pText()->PageOnSel = 1;
    text.pText()->PageNum = QStringLiteral("2");
    EXPECT_EQ(preview(text), ticked);

    // In white the text still shows, on a grey page, where it shows in colour.
    text.pText()->CharClr = 0xFFFFFF;
    const QImage onGrey = preview(text);
    EXPECT_EQ(onGrey.pixelColor(2, 150), kEditorPaperForWhite);
    const QRect coloured = inkInside(ticked), white = inkInside(onGrey, kEditorPaperForWhite);
    EXPECT_TRUE(coloured.adjusted(-1, -1, 1, 1).contains(white));
    EXPECT_GT(white.width(), coloured.width() * 9 / 10);
}

// The default shadow (light grey at 39 %) is as plain as on the white paper of the output: it
// darkens the page by some 20 levels where it falls.
TEST_F(EditorPreviewTest, TheDefaultShadowShowsAsOnPaper) {
    CWatermarkData text = bigText(QStringLiteral("Draft"));
    const QSize large(600, 850);
    // The larger 600 x 850 size gives the shadow enough pixels to count. A pixel counts when it is
    // bare paper without the shadow and at least 15 lightness levels darker with it.
    const QImage plain = renderEditorPreview(library, text, large);
    text.pText()->Shadow = 1;
    const QImage shadowed = renderEditorPreview(library, text, large);
    int shadowPixels = 0;
    for (int y = 0; y < plain.height(); ++y) {
        for (int x = 0; x < plain.width(); ++x) {
            const QColor a = plain.pixelColor(x, y), b = shadowed.pixelColor(x, y);
            // Where the shadow falls on bare paper.
            if (a == kEditorPaper && a.lightness() - b.lightness() >= 15) ++shadowPixels;
        }
    }
    EXPECT_GT(shadowPixels, 300);
}

TEST_F(EditorPreviewTest, DocumentMacrosShowAsTypedAndAMissingPictureShowsNothing) {
    // Macros are not replaced. "%PageNumber%" is drawn as its twelve characters, which must be
    // more than six times as wide as the digit "1".
    const int typed = inkInside(preview(bigText(QStringLiteral("%PageNumber%")))).width();
    const int one = inkInside(preview(bigText(QStringLiteral("1")))).width();
    EXPECT_GT(typed, 6 * one);
    EXPECT_GT(inkInside(preview(bigText(QStringLiteral("%Filename%")))).width(), 6 * one);

    QTemporaryDir dir;
    // The image file does not exist, so nothing may be drawn inside the frame.
    EXPECT_TRUE(inkInside(preview(test::imageWatermark(dir.filePath(QStringLiteral("gone.png")),
                                                       150, 100, 3)))
                    .isEmpty());
    // Even after a missing file, no document may stay open in the library.
    EXPECT_EQ(library.DocumentCount(), 0);
}

}  // namespace
}  // namespace vellora
