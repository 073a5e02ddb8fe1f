#pragma once

#include <cstdint>
#include <set>
#include <string>

namespace vellora {

class InstalledFace;

// The font program cut down to the glyphs (glyph 0 always kept), each keeping its glyph id so
// that the ids drawn need no remapping; layout tables dropped since shaping is already done.
// Empty when the face cannot be subset.
std::string subsetFontProgram(const InstalledFace& face, const std::set<uint16_t>& glyphs);

}  // namespace vellora
