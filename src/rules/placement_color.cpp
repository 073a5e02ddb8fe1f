/*
 * Turns stored colour, opacity and angle values into what the drawing calls take: colour bytes
 * into 0..1 parts, opacity into transparency, angles into 0..359 and then radians.
 */
#include "rules/placement_color.h"

#include <algorithm>

namespace vellora {

// Red sits in the low byte: 0x0000FF gives red 1, green 0, blue 0.
RgbColor rgbFromColorRef(std::uint32_t c) {
    return {static_cast<double>(c & 0xFFu) / 255.0, static_cast<double>((c >> 8) & 0xFFu) / 255.0,
            static_cast<double>((c >> 16) & 0xFFu) / 255.0};
}

int transparencyFromOpacity(int opacityPercent) {
    return 100 - std::clamp(opacityPercent, 0, 100);
}

double normalizedDegrees(int degrees) {
    return degrees < 0 ? degrees + 360.0 : degrees;
}

double degreesToRadians(double degrees) {
    return degrees * 3.1415926536 / 180.0;
}

}  // namespace vellora
