#include "rules/placement_text.h"

#include <algorithm>
#include <cmath>

#include "rules/placement_color.h"

namespace vellora {

namespace {

double wholePoints(double v) {
    return std::trunc(v + 0.5);
}

}  // namespace

TextPlacement turnTextBox(double left, double top, double width, double height, double degrees) {
    const double radians = degreesToRadians(degrees);
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double cx = left + width / 2.0;
    const double cy = top - height / 2.0;
    const double xs[4] = {left, left + width, left + width, left};
    const double ys[4] = {top - height, top - height, top, top};
    double tx[4];
    double ty[4];
    for (int i = 0; i < 4; ++i) {
        tx[i] = wholePoints(cx + (xs[i] - cx) * c - (ys[i] - cy) * s);
        ty[i] = wholePoints(cy + (xs[i] - cx) * s + (ys[i] - cy) * c);
    }
    const double minX = *std::min_element(tx, tx + 4);
    const double maxX = *std::max_element(tx, tx + 4);
    const double minY = *std::min_element(ty, ty + 4);
    const double maxY = *std::max_element(ty, ty + 4);
    return {tx[0], ty[0], {minX, maxY, maxX - minX, maxY - minY}};
}

namespace {

// Moves a placement so that its bounds land on `target`, scaling about the bounds' corner.
TextPlacement movePlacement(const TextPlacement& p, const PlacementBox& target, double k) {
    return {target.left + (p.anchorX - p.bounds.left) * k,
            target.top - (p.bounds.top - p.anchorY) * k, target};
}

// Bounds of tiling: the closest two tiles may lie, and how many a page may get.
constexpr double kSmallestTileStep = 1.0;
constexpr size_t kMostTilesPerPage = 20000;

// A tile that lies wholly off the page shows nothing (and its link would be dropped).
bool touchesPage(const PlacementBox& b, const PageSize& page) {
    return b.right() >= 0.0 && b.left <= page.width && b.top >= 0.0 && b.bottom() <= page.height;
}

// Steps a phase into [0, step): starts from `value`, moves by whole steps.
double phaseInto(double value, double step, double upper) {
    if (step <= 0.0) return value;
    while (value < 0.0) value += step;
    while (value >= upper) value -= step;
    return value;
}

std::vector<TextPlacement> tiles(const TextLayoutInput& in, const TextLayout& layout) {
    const double W = in.page.width;
    const double H = in.page.height;
    const double bw = std::max(1.0, layout.single.bounds.width);
    const double bh = std::max(1.0, layout.single.bounds.height);
    const double bl = layout.single.bounds.left;
    const double bb = layout.single.bounds.bottom();
    const double tw = in.textWidth * layout.scale;
    const double th = in.textHeight * layout.scale;
    const double radians = degreesToRadians(layout.angleDegrees);
    // The horizontal stride follows the baseline; a negative or vanishing cosine would send the
    // tiles leftwards or stack them, so the stride uses its size, and upright text steps by its
    // turned bounds like fitted text does.
    double stride;
    double rowStep;
    const double c = std::fabs(std::cos(radians));
    if (in.fixedSize && c > 1e-3) {
        stride = tw / c;
        rowStep = in.tileGapY + th;
    } else {
        stride = bw;
        rowStep = in.tileGapY + bh;
    }
    if (stride + in.tileGapX <= 0.0) stride = bw - in.tileGapX + 1.0;
    if (rowStep <= 0.0) rowStep = bh;
    // Tiles closer together than a point cannot be told apart; a gap of nearly minus the text
    // size would otherwise ask for hundreds of thousands of them.
    stride = std::max(stride, kSmallestTileStep - in.tileGapX);
    rowStep = std::max(rowStep, kSmallestTileStep);

    const double stepX = bw + std::trunc(in.tileGapX);
    const double x0 = phaseInto(stepX - bl, stepX, bw + in.tileGapX);
    const double stepY = bh + std::trunc(in.tileGapY);
    const double y0 = phaseInto(std::trunc(H) + stepY - bb, stepY, stepY);
    // Rows step by the text height, not the turned height, so the row cap follows that step;
    // a cap from the turned height would leave the lower part of the page bare for turned text.
    const int maxColumns = static_cast<int>(2.0 * W / std::max(1.0, stride + in.tileGapX)) + 10;
    const int maxRows = static_cast<int>((H + stepY + 100.0) / rowStep) + 10;

    std::vector<TextPlacement> out;
    double y = y0 + H;
    for (int row = 0; row < maxRows && y >= -100.0; ++row, y -= rowStep) {
        if (y > 3.0 * H) continue;
        for (int i = 0; i < maxColumns && i * stride <= 2.0 * W; ++i) {
            const double left = std::trunc(i * stride + i * in.tileGapX - x0);
            const TextPlacement p = turnTextBox(left, std::trunc(y), tw, th, layout.angleDegrees);
            if (p.anchorX < -W || p.anchorX > 3.0 * W || !touchesPage(p.bounds, in.page)) continue;
            out.push_back(p);
            if (out.size() == kMostTilesPerPage) return out;
        }
    }
    return out;
}

}  // namespace

TextLayout layoutText(const TextLayoutInput& in) {
    TextLayout layout;
    layout.angleDegrees = normalizedDegrees(in.rotation);
    const PlacementBox raw = marginBox(in.page, in.margins);
    const PlacementBox area{wholePoints(raw.left), wholePoints(raw.top), wholePoints(raw.width),
                            wholePoints(raw.height)};
    const double tw = in.textWidth;
    const double th = in.textHeight;
    const TextPlacement centred =
        turnTextBox(area.left + area.width / 2.0 - tw / 2.0,
                    area.top - area.height / 2.0 + th / 2.0, tw, th, layout.angleDegrees);
    const double bw = centred.bounds.width;
    const double bh = centred.bounds.height;
    if (in.fixedSize) {
        const PlacementBox target =
            gridBox(in.page, in.margins, in.position, bw, bh, GridFallback::Centre);
        layout.single = movePlacement(centred, target, 1.0);
    } else if (bw > 0.0 && bh > 0.0 && area.width > 0.0 && area.height > 0.0) {
        const bool byHeight = area.height / area.width <= bh / bw;
        const double k = byHeight ? area.height / bh : area.width / bw;
        const PlacementBox target{area.left + area.width / 2.0 - bw * k / 2.0,
                                  area.top - area.height / 2.0 + bh * k / 2.0, bw * k, bh * k};
        layout.scale = k;
        layout.single = movePlacement(centred, target, k);
    } else {
        layout.single = centred;
    }
    if (in.tiled) {
        layout.placements = tiles(in, layout);
    } else {
        layout.placements = {layout.single};
    }
    return layout;
}

TextOrigin dateTimeTextOrigin(const PageSize& page, const Margins& m, int position, double tw,
                              double th, double px, double py) {
    const PlacementBox area = marginBox(page, m);
    const double centreX = m.left + area.width / 2.0 - tw / 2.0;
    const double middleY = m.bottom + area.height / 2.0 - th / 2.0;
    const double rightX = page.width - m.right - tw;
    const double topY = page.height - m.top - th;
    TextOrigin cell;
    switch (position) {
        case 0:
            cell = {m.left, m.bottom};
            break;
        case 1:
            cell = {m.left, middleY};
            break;
        case 2:
            cell = {m.left, topY};
            break;
        case 3:
            cell = {centreX, middleY};
            break;
        case 4:
            cell = {centreX, m.bottom};
            break;
        case 5:
            cell = {rightX, middleY};
            break;
        case 6:
            cell = {centreX, topY};
            break;
        case 7:
            cell = {rightX, m.bottom};
            break;
        case 8:
            cell = {rightX, topY};
            break;
        default:
            return {px, py};
    }
    // The offset moves the placed box as the page is seen on screen: x to the right, y down.
    return {cell.x + px, cell.y - py};
}

}  // namespace vellora
