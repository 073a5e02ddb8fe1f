#pragma once

#include <array>
#include <memory>
#include <string>
#include <unordered_map>

namespace vellora {

// What a font's AFM file says, in glyph units (1/1000 em).
struct AfmMetrics {
    std::string fontName;
    std::array<double, 4> fontBBox{};  // llx lly urx ury
    double ascender = 0;               // above the baseline
    double descender = 0;              // negative
    double capHeight = 0;
    double italicAngle = 0;
    double underlinePosition = 0;  // negative: below the baseline
    double underlineThickness = 0;
    double stdVW = 0;  // 0 when the file does not say
    bool fixedPitch = false;
    std::unordered_map<std::string, double> widthByName;
    std::array<double, 256> widthByCode{};  // by the font's own encoding; 0 when unencoded
};

// Reads an AFM file, once per process: later calls, from any thread, share the first result.
// Null when the file cannot be read or holds no glyph metrics.
std::shared_ptr<const AfmMetrics> loadAfmMetrics(const std::string& path);

}  // namespace vellora
