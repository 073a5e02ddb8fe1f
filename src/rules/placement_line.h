#pragma once

#include "rules/placement_box.h"

namespace vellora {

struct LineEnds {
    double x1 = 0.0;
    double y1 = 0.0;
    double x2 = 0.0;
    double y2 = 0.0;
};

// End points of a shape line turned by `rotation` degrees inside its box. The sign of the
// rotation does not matter: 30 and -30 draw the same line.
LineEnds shapeLineEnds(const PlacementBox& box, int rotation);

}  // namespace vellora
