/*
 * Computes where a watermark box sits on a page, with y growing upward from the bottom and each
 * box given by its left, top, width and height. marginBox gives the area inside the margins.
 * gridBox places a sized box at one of nine spots in that area. The PDF-page and shape variants
 * first handle fit and stretch, then fall back to the grid.
 */
#include "rules/placement_box.h"

namespace vellora {

namespace {
constexpr int kCircle = 2;
}  // namespace

PlacementBox marginBox(const PageSize& page, const Margins& margins) {
    const double aw = page.width - margins.left - margins.right;
    const double ah = page.height - margins.top - margins.bottom;
    // The top is the bottom margin plus the area height: a 595x842 page with 36 on every side
    // gives left 36, width 523, height 770 and top 806.
    return {margins.left, margins.bottom + ah, aw, ah};
}

PlacementBox gridBox(const PageSize& page, const Margins& margins, int position, double width,
                     double height, GridFallback fallback) {
    const PlacementBox area = marginBox(page, margins);
    const double leftX = area.left;
    const double centreX = area.left + area.width / 2.0 - width / 2.0;
    const double rightX = area.left + area.width - width;
    const double bottomTop = margins.bottom + height;
    const double middleTop = margins.bottom + area.height / 2.0 + height / 2.0;
    const double topTop = margins.bottom + area.height;
    // Out-of-range positions go to the centre (3) unless the caller chose another fallback; then
    // the default case puts the box at left 0, top 0.
    if ((position < 0 || position > 8) && fallback == GridFallback::Centre) position = 3;
    // Positions are 0, 1, 2 for left bottom, middle and top; 3 for the centre; 4 and 6 for centre
    // bottom and top; 5 for right middle; 7 and 8 for right bottom and top.
    switch (position) {
        case 0:
            return {leftX, bottomTop, width, height};
        case 1:
            return {leftX, middleTop, width, height};
        case 2:
            return {leftX, topTop, width, height};
        case 3:
            return {centreX, middleTop, width, height};
        case 4:
            return {centreX, bottomTop, width, height};
        case 5:
            return {rightX, middleTop, width, height};
        case 6:
            return {centreX, topTop, width, height};
        case 7:
            return {rightX, bottomTop, width, height};
        case 8:
            return {rightX, topTop, width, height};
        default:
            return {0.0, 0.0, width, height};
    }
}

PlacementBox scaledPageBox(const PageSize& page, double percent, int position) {
    // Scales both sides by the same percent and anchors the box at the page edges, ignoring
    // margins; unknown positions go to the top left.
    const double w = page.width * percent / 100.0;
    const double h = page.height * percent / 100.0;
    const double W = page.width;
    const double H = page.height;
    switch (position) {
        case 0:
            return {0.0, h, w, h};
        case 1:
            return {0.0, H / 2.0 + h / 2.0, w, h};
        case 2:
            return {0.0, H, w, h};
        case 3:
            return {W / 2.0 - w / 2.0, H / 2.0 + h / 2.0, w, h};
        case 4:
            return {W / 2.0 - w / 2.0, h, w, h};
        case 5:
            return {W - w, H / 2.0 + h / 2.0, w, h};
        case 6:
            return {W / 2.0 - w / 2.0, H, w, h};
        case 7:
            return {W - w, h, w, h};
        case 8:
            return {W - w, H, w, h};
        default:
            return {0.0, H, w, h};
    }
}

PlacementBox pdfPageWatermarkBox(const PageSize& page, const Margins& margins, int position,
                                 double width, double height, bool fit, bool stretch) {
    const PlacementBox area = marginBox(page, margins);
    if (stretch && !fit) return area;
    if (fit && !stretch && page.width > 0.0 && area.width > 0.0) {
        // Keeps the page's own proportions. On the 595x842 page with 36 margins, 842/595 ≈ 1.415
        // is below 770/523 ≈ 1.472, so the box takes the full width of 523 and is about 740.1
        // high, centred vertically.
        const double a = page.height / page.width;
        if (a <= area.height / area.width) {
            const double h = area.width * a;
            return {area.left, margins.bottom + area.height / 2.0 + h / 2.0, area.width, h};
        }
        const double w = a > 0.0 ? area.height / a : 0.0;
        return {area.left + area.width / 2.0 - w / 2.0, area.top, w, area.height};
    }
    return gridBox(page, margins, position, width, height);
}

PlacementBox shapeWatermarkBox(const PageSize& page, const Margins& margins, int position,
                               double width, double height, bool fit, bool stretch, int shapeType) {
    const PlacementBox area = marginBox(page, margins);
    if (stretch && !fit) return area;
    if (fit && !stretch) {
        // Only a circle keeps its proportion when fitted: it gets a square whose side is the
        // area's shorter side, centred along the longer one.
        if (shapeType != kCircle) return area;
        if (area.width > 0.0 && area.height / area.width < 1.0) {
            return {area.left + area.width / 2.0 - area.height / 2.0, area.top, area.height,
                    area.height};
        }
        return {area.left, margins.bottom + area.height / 2.0 + area.width / 2.0, area.width,
                area.width};
    }
    return gridBox(page, margins, position, width, height);
}

}  // namespace vellora
