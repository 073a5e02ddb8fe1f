/*
 * Finds the end points of a line shape in its box. At 90 and 270 degrees the line is vertical
 * through the centre. Otherwise it passes through the centre with slope -tan of the turned angle
 * and runs edge to edge, across the width when the angle lies near the box diagonal's slope, else
 * across the height.
 */
#include "rules/placement_line.h"

#include <cmath>
#include <cstdlib>

#include "rules/placement_color.h"

namespace vellora {

LineEnds shapeLineEnds(const PlacementBox& box, int rotation) {
    const double pi = 3.1415926536;
    const double w = box.width;
    const double h = box.height;
    const double cx = box.left + w / 2.0;
    const double cy = box.top - h / 2.0;
    const int magnitude = std::abs(rotation);
    if (magnitude == 90 || magnitude == 270) return {cx, box.top - h, cx, box.top};

    const double theta = degreesToRadians(360.0 - magnitude);
    // A zero width or height takes 45 degrees as the diagonal's angle.
    const double alpha = (w == 0.0 || h == 0.0) ? std::atan(1.0) : std::atan(h / w);
    const bool spansWidth = (theta >= 0.0 && theta <= alpha) ||
                            (theta >= pi - 2.0 * alpha && theta <= pi + alpha) ||
                            theta >= 2.0 * pi - alpha;
    const double t = std::tan(theta);
    if (spansWidth) return {box.left, cy + t * w / 2.0, box.left + w, cy - t * w / 2.0};
    // Same slope as the width-spanning line (-tan theta), so a line turns one way at every angle.
    return {cx + h / (2.0 * t), box.top - h, cx - h / (2.0 * t), box.top};
}

}  // namespace vellora
