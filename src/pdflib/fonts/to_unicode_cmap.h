#pragma once

#include <cstdint>
#include <map>
#include <string>

namespace vellora {

// A ToUnicode CMap for two-byte glyph-id codes: each glyph maps to the UTF-16 text it stands for,
// so that text extraction and search find the characters behind shaped glyphs.
std::string toUnicodeCMap(const std::map<uint16_t, std::u16string>& textByGlyph);

}  // namespace vellora
