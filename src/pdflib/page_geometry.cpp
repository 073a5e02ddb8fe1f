/*
 * Provides affine map algebra, plus the reading of a page's MediaBox, CropBox and /Rotate into a
 * ShownPage. The ShownPage gives the visible size after rotation and the matrix from shown
 * coordinates (origin at the visible bottom-left) to default user space.
 */
#include "page_geometry.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>

namespace vellora {

// Row-vector composition [x y 1]·this·t. For example, scaling(2, 2) followed by translation(10, 0)
// maps (1, 0) to (12, 0).
Affine Affine::followedBy(const Affine& t) const {
    return {a * t.a + b * t.c, a * t.b + b * t.d,       c * t.a + d * t.c,
            c * t.b + d * t.d, e * t.a + f * t.c + t.e, e * t.b + f * t.d + t.f};
}

Affine Affine::inverted() const {
    const double det = a * d - b * c;
    // A singular map has no inverse and gives the identity.
    if (det == 0) return {};
    return {d / det, -b / det, -c / det, a / det, (c * f - d * e) / det, (b * e - a * f) / det};
}

Affine Affine::rotation(double degrees) {
    const double r = degrees * M_PI / 180.0;
    const double cs = std::cos(r), sn = std::sin(r);
    // Positive degrees turn counter-clockwise in y-up space: 90 gives (0, 1, -1, 0), which maps
    // (1, 0) to (0, 1).
    return {cs, sn, -sn, cs, 0, 0};
}

bool readBox(QPDFObjectHandle box, double& llx, double& lly, double& urx, double& ury) {
    if (!box.isArray() || box.getArrayNItems() != 4) return false;
    double v[4];
    for (int i = 0; i < 4; ++i) {
        QPDFObjectHandle item = box.getArrayItem(i);
        // Any corner that is not a number, or not finite, rejects the whole box.
        if (!item.getValueAsNumber(v[i]) || !std::isfinite(v[i])) return false;
    }
    llx = std::min(v[0], v[2]);
    urx = std::max(v[0], v[2]);
    lly = std::min(v[1], v[3]);
    ury = std::max(v[1], v[3]);
    return urx - llx > 0 && ury - lly > 0;
}

ShownPage shownPage(QPDFObjectHandle page) {
    QPDFPageObjectHelper helper(page);
    ShownPage shown;
    // A missing or unusable MediaBox keeps the 612 × 792 default.
    double llx = 0, lly = 0, urx = 612, ury = 792;
    readBox(helper.getAttribute("/MediaBox", false), llx, lly, urx, ury);
    double cx0, cy0, cx1, cy1;
    if (readBox(helper.getAttribute("/CropBox", false), cx0, cy0, cx1, cy1)) {
        // A crop box reaching outside the media box shows only their overlap.
        const double ix0 = std::max(llx, cx0), iy0 = std::max(lly, cy0);
        const double ix1 = std::min(urx, cx1), iy1 = std::min(ury, cy1);
        // A crop box with no overlap is ignored and the media box stays visible.
        if (ix1 > ix0 && iy1 > iy0) {
            llx = ix0, lly = iy0, urx = ix1, ury = iy1;
        }
    }
    int rotate = 0;
    QPDFObjectHandle r = helper.getAttribute("/Rotate", false);
    // Negative values wrap, e.g. -90 % 360 = -90 → 270. Values that are not multiples of 90 count
    // as 0.
    if (r.isInteger()) rotate = static_cast<int>(r.getIntValue() % 360);
    if (rotate < 0) rotate += 360;
    if (rotate % 90 != 0) rotate = 0;

    shown.rotation = rotate;
    shown.llx = llx, shown.lly = lly, shown.urx = urx, shown.ury = ury;
    const double bw = urx - llx, bh = ury - lly;
    switch (rotate) {
        case 90:  // shown clockwise: the box's right edge is the bottom of the view
            shown.width = bh, shown.height = bw;
            // Shown (x, y) maps to (urx − y, lly + x), so the shown origin lands at the box's
            // bottom-right corner.
            shown.toPageSpace = {0, 1, -1, 0, urx, lly};
            break;
        case 180:
            shown.width = bw, shown.height = bh;
            shown.toPageSpace = {-1, 0, 0, -1, urx, ury};
            break;
        case 270:
            shown.width = bh, shown.height = bw;
            // Shown (x, y) maps to (llx + y, ury − x), so the shown origin lands at the box's
            // top-left corner.
            shown.toPageSpace = {0, -1, 1, 0, llx, ury};
            break;
        default:
            shown.width = bw, shown.height = bh;
            shown.toPageSpace = {1, 0, 0, 1, llx, lly};
            break;
    }
    return shown;
}

}  // namespace vellora
