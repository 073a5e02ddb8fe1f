#pragma once

#include "model/unit_metrics.h"

namespace vellora {

// The range of whole or decimal values a number of a watermark may take: the range its control
// in the editors allows. The editors, the list loaders and the command line all take them from
// here.
struct NumberRange {
    double low = 0;
    double high = 0;

    constexpr bool contains(double value) const { return value >= low && value <= high; }
};

namespace limits {

inline constexpr NumberRange kFontSize{1, 100};
inline constexpr NumberRange kOpacity{0, 100};
// Text rotation: the spin goes from -359 to 359, a typed value may reach 360 either way.
inline constexpr NumberRange kTextRotation{-360, 360};
// Image and shape rotation, and the shadow's angle: unsigned, up to 360 typed.
inline constexpr NumberRange kTurn{0, 360};
// Width and height of image, PDF and shape watermarks, in the display unit.
inline constexpr NumberRange kPictureSize{0, 800};
inline constexpr NumberRange kLineWeight{1, 12};
inline constexpr NumberRange kPercent{0, 100};
inline constexpr NumberRange kColour{0, 0xFFFFFF};
inline constexpr NumberRange kPosition{0, 8};
inline constexpr NumberRange kUnit{kUnitInches, kUnitPoints};
inline constexpr NumberRange kParity{0, 2};         // PageRGSel
inline constexpr NumberRange kPageChoice{0, 1};     // PageOnSel, RangeSel
inline constexpr NumberRange kLinkKind{0, 2};       // LinkSel
inline constexpr NumberRange kRelativePage{-1, 2};  // LinkPageCBSel
inline constexpr NumberRange kShapeType{0, 2};
inline constexpr NumberRange kFillMode{0, 1};
inline constexpr NumberRange kLineStyle{0, 5};
inline constexpr NumberRange kLineDashed{0, 4};
inline constexpr NumberRange kBorderThickness{0, 2};  // PageLineTK
inline constexpr NumberRange kBorderStyle{0, 4};      // PageLineStyle

// A horizontal or vertical length in a unit (margins, tile gaps, distances): up to the unit's
// nominal page width or height; 0 to 100 for a margin in percent.
constexpr NumberRange horizontalLength(int unit) {
    return {0, double(unitMetrics(unit).maxX)};
}
constexpr NumberRange verticalLength(int unit) {
    return {0, double(unitMetrics(unit).maxY)};
}
constexpr NumberRange margin(bool percent, int unit, bool vertical) {
    if (percent) return kPercent;
    return vertical ? verticalLength(unit) : horizontalLength(unit);
}
// The date/time watermark's offset, either way from its cell.
constexpr NumberRange signedHorizontalLength(int unit) {
    return {-double(unitMetrics(unit).maxX), double(unitMetrics(unit).maxX)};
}
constexpr NumberRange signedVerticalLength(int unit) {
    return {-double(unitMetrics(unit).maxY), double(unitMetrics(unit).maxY)};
}
// The same lengths in points, whatever unit they were given in: the widest unit's range.
inline constexpr NumberRange kHorizontalPoints{0, 9 * 72.0};
inline constexpr NumberRange kVerticalPoints{0, 12 * 72.0};
inline constexpr NumberRange kPictureSizePoints{0, 800 * 72.0};
inline constexpr NumberRange kSignedHorizontalPoints{-9 * 72.0, 9 * 72.0};
inline constexpr NumberRange kSignedVerticalPoints{-12 * 72.0, 12 * 72.0};

}  // namespace limits

}  // namespace vellora
