/*
 * Converts a pixel size to the display unit and shows it in the size section's width and height
 * edits; for example, 144 pixels shows as 2 inches, 48 mm or 144 points.
 */
#include "ui/editors/picture_size.h"

#include "ui/editors/number_spin.h"

namespace vellora::ui {

namespace {

double pixelsInUnit(int pixels, int unit) {
    switch (unit) {
        case kMillimeters:
            return pixels / 3.0;
        case kPoints:
            return pixels;
        default:
            // Inches, and any other unit value, land here.
            return pixels / 72.0;
    }
}

}  // namespace

void showPixelSize(SizeFitSection& size, int unit, const QSize& pixels) {
    size.widthSpin()->edit()->showValue(pixelsInUnit(pixels.width(), unit));
    size.heightSpin()->edit()->showValue(pixelsInUnit(pixels.height(), unit));
}

}  // namespace vellora::ui
