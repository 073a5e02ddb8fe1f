#pragma once

#include "rules/placement_box.h"

namespace vellora {

// A picture turned anticlockwise about its own bottom-left corner, as the rotated-image call
// draws it: (x, y) is that corner, bounds the axis-aligned rectangle of the turned picture.
struct ImagePlacement {
    double x = 0.0;
    double y = 0.0;
    double width = 0.0;
    double height = 0.0;
    double angleDegrees = 0.0;
    PlacementBox bounds;
};

struct ImagePlacementInput {
    PageSize page;
    Margins margins;
    int position = 3;
    double width = 0.0;   // PWidth, used with neither or both of fit and stretch
    double height = 0.0;  // PHeight
    bool fit = false;
    bool stretch = false;
    int rotation = 0;         // degrees as stored, -359..359
    double imageWidth = 0.0;  // the picture's own size, for its proportions
    double imageHeight = 0.0;
};

// Width and height of the axis-aligned rectangle around a w x h picture turned by `degrees`.
PageSize turnedBoundingSize(double width, double height, double degrees);

ImagePlacement placeImage(const ImagePlacementInput& input);

}  // namespace vellora
