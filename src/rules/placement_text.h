#pragma once

#include <vector>

#include "rules/placement_box.h"

namespace vellora {

// One drawing of a text: the anchor is the start of the baseline as the rotated-text call takes
// it, bounds the axis-aligned rectangle of the turned text (whole points).
struct TextPlacement {
    double anchorX = 0.0;
    double anchorY = 0.0;
    PlacementBox bounds;
};

struct TextLayoutInput {
    PageSize page;
    Margins margins;
    int position = 3;
    bool fixedSize = true;   // FixOrFit nonzero; false fits the text into the margin box
    int rotation = 0;        // degrees as stored
    double textWidth = 0.0;  // measured at the font size
    double textHeight = 0.0;
    bool tiled = false;
    double tileGapX = 0.0;  // POffX
    double tileGapY = 0.0;  // POffY
};

struct TextLayout {
    double angleDegrees = 0.0;
    double scale = 1.0;  // font size factor; below or above 1 only when fitting
    TextPlacement single;
    std::vector<TextPlacement> placements;  // the single one, or every tile
};

// Turns a tw x th text box whose unturned top-left corner is (left, top) about its centre.
TextPlacement turnTextBox(double left, double top, double width, double height, double degrees);

TextLayout layoutText(const TextLayoutInput& input);

// Baseline start of a date/time text: placed in its grid cell by its own position rule, then
// moved px points to the right and py points down; a cell outside the grid puts it at (px, py).
struct TextOrigin {
    double x = 0.0;
    double y = 0.0;
};
TextOrigin dateTimeTextOrigin(const PageSize& page, const Margins& margins, int position,
                              double textWidth, double textHeight, double px, double py);

}  // namespace vellora
