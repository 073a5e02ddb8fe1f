/*
 * Tests the placement rules in page coordinates, where y grows upward and a box's top is its
 * highest edge, with bottom() below it. The margins come in the order top, bottom, left, right:
 * {20, 30, 40, 50} leaves a box from x 40 to 550 and y 30 to 780 on a 600 x 800 page. The tests
 * cover the nine-cell grid, scaled pages, PDF-page and shape fitting, line ends, turned images,
 * text layout and tiling, date and time origins, and colour conversion.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "rules/placement_box.h"
#include "rules/placement_color.h"
#include "rules/placement_image.h"
#include "rules/placement_line.h"
#include "rules/placement_text.h"

namespace vellora {
namespace {

// A 600 x 800 page with 10-point margins leaves a 580 x 780 margin box, which many expectations
// below start from.
constexpr PageSize kPage{600.0, 800.0};
constexpr Margins kTen{10.0, 10.0, 10.0, 10.0};

void expectBox(const PlacementBox& box, double left, double top, double width, double height) {
    EXPECT_NEAR(box.left, left, 1e-6);
    EXPECT_NEAR(box.top, top, 1e-6);
    EXPECT_NEAR(box.width, width, 1e-6);
    EXPECT_NEAR(box.height, height, 1e-6);
}

TEST(PlacementGrid, EveryCellOfTheNineCellGrid) {
    struct Case {
        int position;
        double left, top;
    } const cases[] = {
        {0, 10, 60},   {1, 10, 425},  {2, 10, 790}, {3, 250, 425}, {4, 250, 60},
        {5, 490, 425}, {6, 250, 790}, {7, 490, 60}, {8, 490, 790},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.position);
        expectBox(gridBox(kPage, kTen, c.position, 100, 50), c.left, c.top, 100, 50);
    }
}

TEST(PlacementGrid, OutOfRangeCellGoesToOriginForGraphicsAndCentreForText) {
    // Cell 9 is outside the grid, so the box goes to the page origin unless the Centre fallback is
    // asked for.
    expectBox(gridBox(kPage, kTen, 9, 100, 50), 0, 0, 100, 50);
    expectBox(gridBox(kPage, kTen, -1, 100, 50, GridFallback::Centre), 250, 425, 100, 50);
}

TEST(PlacementGrid, MarginBoxUsesAllFourMargins) {
    expectBox(marginBox(kPage, {20, 30, 40, 50}), 40, 780, 510, 750);
}

TEST(PlacementScaledPage, HalfSizeCentredAndCorners) {
    // At 50 % the box is 300 x 400 and ignores margins. Cell 3 centres it at left 150 and top 600,
    // and an unknown cell such as 42 puts it at the top-left.
    expectBox(scaledPageBox(kPage, 50, 3), 150, 600, 300, 400);
    expectBox(scaledPageBox(kPage, 50, 0), 0, 400, 300, 400);
    expectBox(scaledPageBox(kPage, 50, 8), 300, 800, 300, 400);
    expectBox(scaledPageBox(kPage, 50, 42), 0, 800, 300, 400);
}

TEST(PlacementPdfPage, FitStretchAndGrid) {
    // A page twice as high as wide in a square margin box fills the height, centred across.
    const PageSize tall{400, 800};
    const Margins square{250, 250, 50, 50};  // 300 x 300
    // The page is 1:2 in a 300 x 300 box, so it becomes 150 x 300. Centring across puts its left
    // at 50 + (300 - 150) / 2 = 125, and its top is 800 - 250 = 550.
    expectBox(pdfPageWatermarkBox(tall, square, 3, 0, 0, true, false), 125, 550, 150, 300);
    // Stretch fills the margin box whatever the page's proportions.
    const Margins other{210, 190, 10, 90};  // 300 x 400
    expectBox(pdfPageWatermarkBox(tall, other, 3, 0, 0, false, true), 10, 590, 300, 400);
    // Wide page in a tall box: limited by width.
    expectBox(pdfPageWatermarkBox({800, 400}, {10, 10, 10, 60}, 3, 0, 0, true, false), 10, 382.5,
              730, 365);
    // Slightly wider box: limited by height, centred across.
    expectBox(pdfPageWatermarkBox({800, 400}, {10, 10, 10, 10}, 3, 0, 0, true, false), 20, 390, 760,
              380);
    // Both on means the grid box.
    expectBox(pdfPageWatermarkBox(kPage, kTen, 0, 100, 50, true, true), 10, 60, 100, 50);
}

TEST(PlacementShape, CircleFitsASquareOthersTheMarginBox) {
    // Margin box 400 wide and 200 high.
    const Margins m{300, 300, 100, 100};
    // The margin box is 400 x 200. Shape 2 becomes a 200 square centred across at left 100 + 100 =
    // 200, while shape 1 fills the whole box.
    expectBox(shapeWatermarkBox(kPage, m, 3, 0, 0, true, false, 2), 200, 500, 200, 200);
    expectBox(shapeWatermarkBox(kPage, m, 3, 0, 0, true, false, 1), 100, 500, 400, 200);
    // Taller than wide: the square takes the width, centred vertically.
    expectBox(shapeWatermarkBox(kPage, {100, 100, 200, 200}, 3, 0, 0, true, false, 2), 200, 500,
              200, 200);
    // With neither fit nor stretch, the grid size is used: cell 8 puts a 50-wide box at left 600 -
    // 10 - 50 = 540.
    expectBox(shapeWatermarkBox(kPage, kTen, 8, 50, 20, false, false, 2), 540, 790, 50, 20);
}

TEST(PlacementLine, EndPointsByRotation) {
    const PlacementBox box{100, 500, 200, 100};  // centre (200, 450)
    // At 0 degrees the line runs across the full width at the centre height 450.
    const LineEnds flat = shapeLineEnds(box, 0);
    EXPECT_NEAR(flat.x1, 100, 1e-6);
    EXPECT_NEAR(flat.x2, 300, 1e-6);
    EXPECT_NEAR(flat.y1, 450, 1e-6);
    EXPECT_NEAR(flat.y2, 450, 1e-6);
    for (int r : {90, -90, 270}) {
        const LineEnds v = shapeLineEnds(box, r);
        EXPECT_NEAR(v.x1, 200, 1e-6);
        EXPECT_NEAR(v.x2, 200, 1e-6);
        EXPECT_NEAR(v.y1, 400, 1e-6);
        EXPECT_NEAR(v.y2, 500, 1e-6);
    }
    // 30 and -30 are the same line, rising to the right across the width of a square box.
    const PlacementBox square{100, 500, 200, 200};
    // tan 30 * 200 is about 115 points, within the square's 200, so the line spans the full width,
    // and -30 gives the same line.
    const LineEnds a = shapeLineEnds(square, 30);
    const LineEnds b = shapeLineEnds(square, -30);
    EXPECT_DOUBLE_EQ(a.y1, b.y1);
    EXPECT_NEAR(a.x2 - a.x1, 200, 1e-6);
    EXPECT_NEAR(a.y2 - a.y1, 200 * std::tan(30 * M_PI / 180), 1e-6);
    // Steeper than the box diagonal: spans the box height and still rises to the right.
    const LineEnds steep = shapeLineEnds(box, 60);
    EXPECT_NEAR(steep.y1, 400, 1e-6);
    EXPECT_NEAR(steep.y2, 500, 1e-6);
    EXPECT_LT(steep.x1, steep.x2);
}

TEST(PlacementImage, UnturnedGridFitAndStretch) {
    ImagePlacementInput in;
    in.page = kPage;
    in.margins = kTen;
    in.position = 0;
    in.width = 100;
    in.height = 50;
    in.imageWidth = 300;
    in.imageHeight = 200;
    // With neither fit nor stretch, the grid cell decides: cell 0 puts the picture's corner at the
    // margin corner (10, 10).
    ImagePlacement p = placeImage(in);
    EXPECT_NEAR(p.x, 10, 1e-6);
    EXPECT_NEAR(p.y, 10, 1e-6);
    EXPECT_NEAR(p.width, 100, 1e-6);

    in.fit = true;  // 3:2 picture in a 580 x 780 box: full width, centred vertically
    p = placeImage(in);
    EXPECT_NEAR(p.width, 580, 1e-6);
    // 580 wide at 3:2 is about 386.67 high, and the picture is centred on the page's middle height
    // of 400.
    EXPECT_NEAR(p.height, 580.0 * 2 / 3, 1e-6);
    EXPECT_NEAR(p.x, 10, 1e-6);
    EXPECT_NEAR(p.y, 400 - p.height / 2, 1e-6);

    in.fit = false;
    in.stretch = true;
    p = placeImage(in);
    expectBox(p.bounds, 10, 790, 580, 780);
    EXPECT_NEAR(p.width, 580, 1e-6);
    EXPECT_NEAR(p.height, 780, 1e-6);
}

TEST(PlacementImage, QuarterTurnsKeepThePictureInsideItsBounds) {
    ImagePlacementInput in;
    in.page = kPage;
    in.margins = kTen;
    in.position = 3;
    in.width = 100;
    in.height = 50;
    in.imageWidth = 100;
    in.imageHeight = 50;
    for (int rotation : {90, 180, 270, -90, 30, 135, 200, 300}) {
        SCOPED_TRACE(rotation);
        in.rotation = rotation;
        const ImagePlacement p = placeImage(in);
        const PageSize size = turnedBoundingSize(100, 50, p.angleDegrees);
        // The bounds are the turned picture's bounding box centred on the page centre (300, 400).
        // The corners are worked out from (x, y) turned by the picture's angle.
        expectBox(p.bounds, 300 - size.width / 2, 400 + size.height / 2, size.width, size.height);
        // Every turned corner lies inside the bounds.
        const double t = p.angleDegrees * M_PI / 180;
        const double cx[4] = {0, 100 * std::cos(t), -50 * std::sin(t),
                              100 * std::cos(t) - 50 * std::sin(t)};
        const double cy[4] = {0, 100 * std::sin(t), 50 * std::cos(t),
                              100 * std::sin(t) + 50 * std::cos(t)};
        for (int i = 0; i < 4; ++i) {
            EXPECT_GE(p.x + cx[i], p.bounds.left - 1e-6);
            EXPECT_LE(p.x + cx[i], p.bounds.right() + 1e-6);
            EXPECT_GE(p.y + cy[i], p.bounds.bottom() - 1e-6);
            EXPECT_LE(p.y + cy[i], p.bounds.top + 1e-6);
        }
    }
    in.rotation = -90;
    // Negative angles are normalised into 0..360, so -90 becomes 270.
    EXPECT_DOUBLE_EQ(placeImage(in).angleDegrees, 270);
}

TEST(PlacementImage, TurnedFitAndStretchFillTheMarginBox) {
    ImagePlacementInput in;
    in.page = kPage;
    in.margins = kTen;
    in.imageWidth = 300;
    in.imageHeight = 200;
    in.rotation = 90;
    in.fit = true;
    ImagePlacement p = placeImage(in);
    // Turned a quarter, the 3:2 picture stands upright, as high as the box and centred across.
    EXPECT_NEAR(p.bounds.height, 780, 1e-6);
    EXPECT_NEAR(p.width, 780, 1e-6);
    // Upright, the 300 x 200 picture is 2:3. Limited by the 780 height, it is 520 across, and
    // centred across it starts at 10 + (580 - 520) / 2 = 40.
    EXPECT_NEAR(p.height, 520, 1e-6);
    EXPECT_NEAR(p.bounds.left, 40, 1e-6);

    in.fit = false;
    in.stretch = true;
    for (int rotation : {20, 100, 190, 280}) {
        SCOPED_TRACE(rotation);
        in.rotation = rotation;
        p = placeImage(in);
        EXPECT_GT(p.width, 0);
        EXPECT_GT(p.height, 0);
        EXPECT_NEAR(p.bounds.left, 10, 1e-6);
        EXPECT_NEAR(p.bounds.top, 790, 1e-6);
        EXPECT_LE(p.bounds.width, 580 + 1e-6);
    }
    // At 10 degrees, w cos + h sin = 580 and w sin + h cos = 780 have a positive solution, so the
    // box is filled exactly.
    in.rotation = 10;  // solvable: the turned picture fills the box exactly
    p = placeImage(in);
    EXPECT_NEAR(p.bounds.width, 580, 1e-6);
    EXPECT_NEAR(p.bounds.height, 780, 1e-6);
    // At 45 degrees sine equals cosine, so those two equations have no single solution.
    in.rotation = 45;  // no single solution: falls back to keeping proportions, never NaN
    p = placeImage(in);
    EXPECT_FALSE(std::isnan(p.width));
    EXPECT_LE(p.bounds.width, 580 + 1e-6);
}

TEST(PlacementText, FixedTextIsPlacedByItsTurnedBounds) {
    TextLayoutInput in;
    in.page = kPage;
    in.margins = kTen;
    in.textWidth = 100;
    in.textHeight = 20;
    in.position = 0;
    TextLayout l = layoutText(in);
    ASSERT_EQ(l.placements.size(), 1u);
    // The anchor is the start of the text's baseline. At 0 degrees it is the bounds' lower-left
    // corner (10, 10).
    EXPECT_NEAR(l.single.anchorX, 10, 1e-6);
    EXPECT_NEAR(l.single.anchorY, 10, 1e-6);
    expectBox(l.single.bounds, 10, 30, 100, 20);

    in.position = 3;
    in.rotation = 90;  // upright text: anchor at the bottom-right of its bounds
    l = layoutText(in);
    // Turned 90 degrees, the bounds are 20 x 100, centred on (300, 400). That gives left 290 and
    // top 450, with the anchor at their lower right, (310, 350).
    expectBox(l.single.bounds, 290, 450, 20, 100);
    EXPECT_NEAR(l.single.anchorX, 310, 1e-6);
    EXPECT_NEAR(l.single.anchorY, 350, 1e-6);
}

TEST(PlacementText, FitScalesTextAndAnchorToTheMarginBox) {
    TextLayoutInput in;
    in.page = kPage;
    in.margins = kTen;
    in.fixedSize = false;
    in.textWidth = 290;
    in.textHeight = 20;
    TextLayout l = layoutText(in);
    // A 290-wide text in the 580-wide box scales by 2 to 580 x 40. Centred on height 400, the
    // bounds' top is 420 and the anchor sits at their bottom, 380.
    EXPECT_NEAR(l.scale, 2.0, 1e-6);
    expectBox(l.single.bounds, 10, 420, 580, 40);
    EXPECT_NEAR(l.single.anchorX, 10, 1e-6);
    EXPECT_NEAR(l.single.anchorY, 380, 1e-6);
}

TEST(PlacementText, TilesCoverThePageWithoutRunningAway) {
    TextLayoutInput in;
    in.page = kPage;
    in.margins = kTen;
    in.textWidth = 100;
    in.textHeight = 20;
    in.tiled = true;
    in.tileGapX = 5;
    in.tileGapY = 5;
    for (int rotation : {0, 45, 90, 180, -30}) {
        SCOPED_TRACE(rotation);
        in.rotation = rotation;
        const TextLayout l = layoutText(in);
        // Both limits matter: too few tiles leave the page bare, and too many mean the tiling ran
        // away.
        ASSERT_GT(l.placements.size(), 20u);
        ASSERT_LT(l.placements.size(), 2000u);
        // Tiles reach every corner region of the page.
        bool nearLeft = false, nearRight = false, nearTop = false, nearBottom = false;
        for (const auto& p : l.placements) {
            nearLeft |= p.bounds.left <= 50;
            nearRight |= p.bounds.right() >= 550;
            nearTop |= p.bounds.top >= 750;
            nearBottom |= p.bounds.bottom() <= 50;
        }
        EXPECT_TRUE(nearLeft && nearRight && nearTop && nearBottom)
            << nearLeft << nearRight << nearTop << nearBottom << " " << l.placements.size();
    }
}

// Gaps of nearly minus the text size once asked for hundreds of thousands of tiles per page.
TEST(PlacementText, TilingStaysBoundedWhateverTheGaps) {
    struct Case {
        double gapX, gapY;
        int rotation;
    } const cases[] = {{5, -17.45, 0}, {-99.99, 5, 0}, {-99.99, -17.45, 0}, {-99.99, -17.45, 30}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gapX << " " << c.gapY << " " << c.rotation);
        TextLayoutInput in;
        in.page = kPage;
        in.margins = kTen;
        in.textWidth = 100;
        // With a gap of -17.45, each row steps only 0.01 points, and a gap of -99.99 does the same
        // across. Even so, at most 20000 tiles are allowed and all of them must touch the page.
        in.textHeight = 17.46;
        in.tiled = true;
        in.tileGapX = c.gapX;
        in.tileGapY = c.gapY;
        in.rotation = c.rotation;
        const TextLayout l = layoutText(in);
        ASSERT_GT(l.placements.size(), 0u);
        EXPECT_LE(l.placements.size(), 20000u);
        double highest = -1e9, lowest = 1e9;
        int offPage = 0;
        for (const auto& p : l.placements) {
            offPage += p.bounds.right() < 0 || p.bounds.left > kPage.width || p.bounds.top < 0 ||
                       p.bounds.bottom() > kPage.height;
            highest = std::max(highest, p.bounds.top);
            lowest = std::min(lowest, p.bounds.bottom());
        }
        EXPECT_EQ(offPage, 0);  // every tile drawn shows on the page
        // The page is still covered from top to bottom.
        EXPECT_GE(highest, kPage.height - 20);
        EXPECT_LE(lowest, 20);
    }
}

TEST(PlacementDateTime, PositionRuleAndFreePoint) {
    const Margins m{20, 30, 40, 50};
    const TextOrigin o0 = dateTimeTextOrigin(kPage, m, 0, 100, 20, 0, 0);
    // Position 0 puts the text's origin at the left and bottom margins, (40, 30).
    EXPECT_DOUBLE_EQ(o0.x, 40);
    EXPECT_DOUBLE_EQ(o0.y, 30);
    const TextOrigin o8 = dateTimeTextOrigin(kPage, m, 8, 100, 20, 0, 0);
    // Position 8 puts the text's right edge at the right margin, 600 - 50 - 100 = 450, and its top
    // at the top margin, 800 - 20 - 20 = 760.
    EXPECT_DOUBLE_EQ(o8.x, 450);
    EXPECT_DOUBLE_EQ(o8.y, 760);
    const TextOrigin o3 = dateTimeTextOrigin(kPage, m, 3, 100, 20, 0, 0);
    // Position 3 is the centre of the 510 x 750 margin box, minus half the text's width and
    // height.
    EXPECT_DOUBLE_EQ(o3.x, 40 + 255 - 50);
    EXPECT_DOUBLE_EQ(o3.y, 30 + 375 - 10);
    // The offset moves the placed text right and down, as on screen; negative left and up.
    const struct {
        int position;
        double px, py, x, y;
    } moved[] = {{0, 15, 25, 55, 5}, {8, -60, -40, 390, 800}, {3, 0.5, -2.25, 245.5, 397.25}};
    for (const auto& c : moved) {
        const TextOrigin o = dateTimeTextOrigin(kPage, m, c.position, 100, 20, c.px, c.py);
        EXPECT_DOUBLE_EQ(o.x, c.x) << c.position;
        EXPECT_DOUBLE_EQ(o.y, c.y) << c.position;
    }
    // Position 9 takes the offsets as the origin itself.
    const TextOrigin free = dateTimeTextOrigin(kPage, m, 9, 100, 20, 123, 456);
    EXPECT_DOUBLE_EQ(free.x, 123);
    EXPECT_DOUBLE_EQ(free.y, 456);
}

TEST(PlacementColor, ColorRefOpacityAndAngles) {
    // The colour reference keeps red in its lowest byte and blue in its highest, so 0x0000FF is
    // pure red.
    EXPECT_EQ(rgbFromColorRef(0x0000FF), (RgbColor{1, 0, 0}));
    EXPECT_EQ(rgbFromColorRef(0xFF0000), (RgbColor{0, 0, 1}));
    const RgbColor mixed = rgbFromColorRef(0x336699);
    EXPECT_NEAR(mixed.red, 0x99 / 255.0, 1e-12);
    EXPECT_NEAR(mixed.green, 0x66 / 255.0, 1e-12);
    EXPECT_NEAR(mixed.blue, 0x33 / 255.0, 1e-12);
    EXPECT_EQ(transparencyFromOpacity(100), 0);
    // Transparency is 100 minus the opacity and does not go below 0, so 150 gives 0.
    EXPECT_EQ(transparencyFromOpacity(30), 70);
    EXPECT_EQ(transparencyFromOpacity(150), 0);
    EXPECT_DOUBLE_EQ(normalizedDegrees(-30), 330);
}

}  // namespace
}  // namespace vellora
