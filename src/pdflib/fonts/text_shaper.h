#pragma once

#include <QString>

#include <cstdint>
#include <vector>

namespace vellora {

class InstalledFace;

struct ShapedGlyph {
    uint16_t glyph = 0;
    int32_t advance = 0;       // font units
    qsizetype textStart = 0;   // the characters this glyph stands for (UTF-16 offsets); a
    qsizetype textLength = 0;  // cluster of several glyphs gives them to its first in reading order
};

// Glyphs of a line of text in visual order, left to right.
struct ShapedText {
    std::vector<ShapedGlyph> glyphs;
    int64_t advance = 0;  // font units
};

// Shapes a single line with HarfBuzz: split into directional runs and scripts, joined and
// substituted as the font's layout tables say, without kerning (the text is shown glyph by glyph
// at the advances of the font's widths).
ShapedText shapeText(const InstalledFace& face, const QString& text);

}  // namespace vellora
