/*
 * Places a turned picture. placeImage first picks its size: the given one, a fitted one or a
 * stretched one inside the margin box. turnedCorners then gives the axis-aligned bounds of the
 * turned picture, and those bounds are anchored in a grid cell, at the margin box centre or at its
 * top-left corner. The drawing corner (x, y) is the bounds' bottom-left minus the turned corners'
 * smallest offsets. turnedBoundingSize returns the same bounds for any size.
 */
#include "rules/placement_image.h"

#include <algorithm>
#include <cmath>

#include "rules/placement_color.h"

namespace vellora {

namespace {

struct TurnedCorners {
    double minX, maxX, minY, maxY;
};

// Offsets from the pivot corner of the four corners of a w x h rectangle turned anticlockwise.
// Example: at 90 degrees, w 10 and h 4 give xs {0,0,-4,-4} and ys {0,10,0,10}, so x runs from -4
// to 0 and y from 0 to 10.
TurnedCorners turnedCorners(double w, double h, double radians) {
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    const double xs[4] = {0.0, w * c, -h * s, w * c - h * s};
    const double ys[4] = {0.0, w * s, h * c, w * s + h * c};
    return {*std::min_element(xs, xs + 4), *std::max_element(xs, xs + 4),
            *std::min_element(ys, ys + 4), *std::max_element(ys, ys + 4)};
}

struct Size {
    double w, h;
};

// Largest picture with proportions a = h / w whose turned rectangle fits the area, centred.
Size fitSize(double areaW, double areaH, double a, double radians) {
    // The start is twice the area along the side that limits an unturned picture. The two checks
    // below only ever shrink it, by whatever factor brings first the turned width and then the
    // turned height within the area.
    Size s{};
    if (areaW > 0.0 && areaH / areaW <= a) {
        s.h = 2.0 * areaH;
        s.w = a > 0.0 ? s.h / a : 0.0;
    } else {
        s.w = 2.0 * areaW;
        s.h = s.w * a;
    }
    TurnedCorners t = turnedCorners(s.w, s.h, radians);
    if (t.maxX - t.minX > areaW && t.maxX - t.minX > 0.0) {
        const double k = areaW / (t.maxX - t.minX);
        s = {s.w * k, s.h * k};
        t = turnedCorners(s.w, s.h, radians);
    }
    if (t.maxY - t.minY > areaH && t.maxY - t.minY > 0.0) {
        const double k = areaH / (t.maxY - t.minY);
        s = {s.w * k, s.h * k};
    }
    return s;
}

}  // namespace

PageSize turnedBoundingSize(double width, double height, double degrees) {
    const TurnedCorners t = turnedCorners(width, height, degreesToRadians(degrees));
    return {t.maxX - t.minX, t.maxY - t.minY};
}

ImagePlacement placeImage(const ImagePlacementInput& in) {
    const double degrees = normalizedDegrees(in.rotation);
    const double radians = degreesToRadians(degrees);
    const PlacementBox area = marginBox(in.page, in.margins);
    // A picture of zero width is treated as square.
    const double a = in.imageWidth > 0.0 ? in.imageHeight / in.imageWidth : 1.0;

    Size size{in.width, in.height};
    enum class Anchor { Grid, Centre, AreaTopLeft } anchor = Anchor::Grid;
    // Fit and stretch together, or neither, keep the given size and the grid anchor.
    if (in.fit && !in.stretch) {
        size = fitSize(area.width, area.height, a, radians);
        anchor = Anchor::Centre;
    } else if (in.stretch && !in.fit) {
        const double c = std::fabs(std::cos(radians));
        const double s = std::fabs(std::sin(radians));
        // Stretch solves w*c + h*s = area width and w*s + h*c = area height, the turned box's
        // sides, by Cramer's rule. At 0 degrees, c 1 and s 0 give det 1 and the area's own size.
        const double det = c * c - s * s;
        anchor = Anchor::AreaTopLeft;
        if (std::fabs(det) < 1e-9) {
            // Near 45 degrees the two sides cannot both be solved for; keep proportions instead.
            size = fitSize(area.width, area.height, a, radians);
            anchor = Anchor::Centre;
        } else {
            size = {(area.width * c - area.height * s) / det,
                    (area.height * c - area.width * s) / det};
            // A negative side means the turned box cannot match both sides of the area. Keeping
            // proportion a, the picture fills the width through w*(c + a*s), or the height through
            // h*(s/a + c).
            if (size.h < 0.0) {
                size.w = (c + a * s) > 0.0 ? area.width / (c + a * s) : 0.0;
                size.h = size.w * a;
            } else if (size.w < 0.0) {
                const double perH = (a > 0.0 ? s / a : 0.0) + c;
                size.h = perH > 0.0 ? area.height / perH : 0.0;
                size.w = a > 0.0 ? size.h / a : 0.0;
            }
        }
    }

    const TurnedCorners t = turnedCorners(size.w, size.h, radians);
    const double bw = t.maxX - t.minX;
    const double bh = t.maxY - t.minY;
    PlacementBox bounds;
    switch (anchor) {
        case Anchor::Grid:
            bounds = gridBox(in.page, in.margins, in.position, bw, bh);
            break;
        case Anchor::Centre:
            // The top is the upper edge, so the box centre sits half its height below it.
            bounds = {area.left + area.width / 2.0 - bw / 2.0,
                      area.top - area.height / 2.0 + bh / 2.0, bw, bh};
            break;
        case Anchor::AreaTopLeft:
            bounds = {area.left, area.top, bw, bh};
            break;
    }
    ImagePlacement out;
    out.width = size.w;
    out.height = size.h;
    out.angleDegrees = degrees;
    out.bounds = bounds;
    // Corner offsets are at most 0, so the pivot lies inside the bounds. Example: at 90 degrees,
    // 10 x 4 has minX -4, giving x = left + 4 and y = bottom.
    out.x = bounds.left - t.minX;
    out.y = bounds.bottom() - t.minY;
    return out;
}

}  // namespace vellora
