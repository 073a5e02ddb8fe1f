/*
 * Writes a ToUnicode CMap as text. It starts with a fixed header declaring a two-byte code space,
 * then adds bfchar blocks that map each glyph id to its UTF-16 units in hex, and ends with the
 * closing lines.
 */
#include "pdflib/fonts/to_unicode_cmap.h"

#include <cstdio>

namespace vellora {
namespace {

constexpr size_t kMaxEntriesPerBlock = 100;  // the CMap syntax's limit

// Four uppercase hex digits of the low 16 bits; 0x1F becomes 001F.
void appendHex(std::string& out, unsigned value) {
    char digits[5];
    std::snprintf(digits, sizeof digits, "%04X", value & 0xFFFF);
    out += digits;
}

}  // namespace

std::string toUnicodeCMap(const std::map<uint16_t, std::u16string>& textByGlyph) {
    std::string cmap =
        "/CIDInit /ProcSet findresource begin\n"
        "12 dict begin\n"
        "begincmap\n"
        "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
        "/CMapName /Adobe-Identity-UCS def\n"
        "/CMapType 2 def\n"
        "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
    std::string block;
    size_t entries = 0;
    auto flush = [&] {
        // An empty block emits nothing, so no empty bfchar section is ever written.
        if (entries == 0) return;
        cmap += std::to_string(entries) + " beginbfchar\n" + block + "endbfchar\n";
        block.clear();
        entries = 0;
    };
    for (const auto& [glyph, text] : textByGlyph) {
        // A glyph with empty text gets no entry, so it extracts as nothing.
        if (text.empty()) continue;
        block += '<';
        appendHex(block, glyph);
        block += "> <";
        // Each UTF-16 unit takes four digits, so glyph 5 with text "fi" gives <0005> <00660069>.
        for (char16_t unit : text) appendHex(block, unit);
        block += ">\n";
        // With 250 mapped glyphs, the blocks come out as 100, 100 and 50 entries.
        if (++entries == kMaxEntriesPerBlock) flush();
    }
    flush();
    cmap +=
        "endcmap\n"
        "CMapName currentdict /CMap defineresource pop\n"
        "end\n"
        "end\n";
    return cmap;
}

}  // namespace vellora
