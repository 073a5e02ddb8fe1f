#pragma once

#include <cstdint>

namespace vellora {

// A colour as the PDF library takes it: red, green and blue from 0 to 1.
struct RgbColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    bool operator==(const RgbColor&) const = default;
};

// Colours are stored as 0x00BBGGRR integers.
RgbColor rgbFromColorRef(std::uint32_t colorRef);
inline RgbColor rgbFromColorRef(int colorRef) {
    return rgbFromColorRef(static_cast<std::uint32_t>(colorRef));
}

// Opacity in percent (100 opaque) to the library's transparency (0 opaque), clamped to 0..100.
int transparencyFromOpacity(int opacityPercent);

// Degrees as stored (-359..359) to the drawing angle: negatives get 360 added.
double normalizedDegrees(int degrees);
double degreesToRadians(double degrees);

}  // namespace vellora
