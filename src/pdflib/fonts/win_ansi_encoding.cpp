/*
 * Converts between Unicode code points and Windows-1252 bytes, and gives the glyph name of each
 * byte. Code points 0x20..0x7E and 0xA0..0xFF are their own bytes. The 0x80..0x9F range goes
 * through kHighControls, where a zero entry marks an undefined byte. Both encoders walk the text
 * by code point with forEachCodePoint and write one byte per code point, using '?' where no byte
 * fits.
 */
#include "pdflib/fonts/win_ansi_encoding.h"

#include <array>

namespace vellora {
namespace {

// Bytes 0x80..0x9F, where Windows-1252 departs from Latin-1.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// Indexed by the byte minus 32, so it covers bytes 32..255; a null entry marks a byte with no
// glyph name.
constexpr std::array<const char*, 224> kGlyphNames = {
    // 32..127
    "space", "exclam", "quotedbl", "numbersign", "dollar", "percent", "ampersand", "quotesingle",
    "parenleft", "parenright", "asterisk", "plus", "comma", "hyphen", "period", "slash", "zero",
    "one", "two", "three", "four", "five", "six", "seven", "eight", "nine", "colon", "semicolon",
    "less", "equal", "greater", "question", "at", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J",
    "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "bracketleft",
    "backslash", "bracketright", "asciicircum", "underscore", "grave", "a", "b", "c", "d", "e", "f",
    "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u", "v", "w", "x", "y",
    "z", "braceleft", "bar", "braceright", "asciitilde", nullptr,
    // 128..159
    "Euro", nullptr, "quotesinglbase", "florin", "quotedblbase", "ellipsis", "dagger", "daggerdbl",
    "circumflex", "perthousand", "Scaron", "guilsinglleft", "OE", nullptr, "Zcaron", nullptr,
    nullptr, "quoteleft", "quoteright", "quotedblleft", "quotedblright", "bullet", "endash",
    "emdash", "tilde", "trademark", "scaron", "guilsinglright", "oe", nullptr, "zcaron",
    "Ydieresis",
    // 160..255
    "space", "exclamdown", "cent", "sterling", "currency", "yen", "brokenbar", "section",
    "dieresis", "copyright", "ordfeminine", "guillemotleft", "logicalnot", "hyphen", "registered",
    "macron", "degree", "plusminus", "twosuperior", "threesuperior", "acute", "mu", "paragraph",
    "periodcentered", "cedilla", "onesuperior", "ordmasculine", "guillemotright", "onequarter",
    "onehalf", "threequarters", "questiondown", "Agrave", "Aacute", "Acircumflex", "Atilde",
    "Adieresis", "Aring", "AE", "Ccedilla", "Egrave", "Eacute", "Ecircumflex", "Edieresis",
    "Igrave", "Iacute", "Icircumflex", "Idieresis", "Eth", "Ntilde", "Ograve", "Oacute",
    "Ocircumflex", "Otilde", "Odieresis", "multiply", "Oslash", "Ugrave", "Uacute", "Ucircumflex",
    "Udieresis", "Yacute", "Thorn", "germandbls", "agrave", "aacute", "acircumflex", "atilde",
    "adieresis", "aring", "ae", "ccedilla", "egrave", "eacute", "ecircumflex", "edieresis",
    "igrave", "iacute", "icircumflex", "idieresis", "eth", "ntilde", "ograve", "oacute",
    "ocircumflex", "otilde", "odieresis", "divide", "oslash", "ugrave", "uacute", "ucircumflex",
    "udieresis", "yacute", "thorn", "ydieresis"};

// Calls f with each code point of the text; a lone surrogate is passed as it is.
template <typename F>
void forEachCodePoint(const QString& text, F f) {
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        // A high surrogate followed by a low one becomes one code point, and both units are
        // consumed.
        if (c.isHighSurrogate() && i + 1 < n && text[i + 1].isLowSurrogate()) {
            f(QChar::surrogateToUcs4(c, text[i + 1]));
            ++i;
        } else {
            f(char32_t(c.unicode()));
        }
    }
}

}  // namespace

int winAnsiCode(char32_t codePoint) {
    // Printable ASCII and the upper Latin-1 half are their own byte; U+00E9 gives 0xE9.
    if ((codePoint >= 0x20 && codePoint < 0x7F) || (codePoint >= 0xA0 && codePoint <= 0xFF)) {
        return static_cast<int>(codePoint);
    }
    // Zero is rejected before the search, because undefined table slots hold 0 and would otherwise
    // match it.
    if (codePoint == 0) return -1;
    // A linear search over the 32 entries; a match at index i gives byte 0x80 + i.
    for (size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == codePoint) return static_cast<int>(0x80 + i);
    }
    return -1;
}

char32_t winAnsiUnicode(unsigned char code) {
    // Bytes below 0x20 and from 0xA0 upward fall through and are returned unchanged.
    if (code >= 0x80 && code <= 0x9F) return kHighControls[code - 0x80];
    if (code == 0x7F) return 0;
    return code;
}

const char* winAnsiGlyphName(unsigned char code) {
    // Control bytes below 32 have no name, and the table starts at 32.
    return code < 32 ? nullptr : kGlyphNames[code - 32];
}

std::string encodeWinAnsi(const QString& text) {
    std::string bytes;
    bytes.reserve(text.size());
    forEachCodePoint(text, [&bytes](char32_t cp) {
        const int code = winAnsiCode(cp);
        // One byte per code point, so a surrogate pair the encoding lacks becomes a single '?'.
        bytes.push_back(code < 0 ? '?' : static_cast<char>(code));
    });
    return bytes;
}

std::string encodeBuiltIn(const QString& text) {
    std::string bytes;
    bytes.reserve(text.size());
    forEachCodePoint(text, [&bytes](char32_t cp) {
        // Code points 0x20..0xFF other than 0x7F pass through as their own byte, without the
        // Windows-1252 table.
        bytes.push_back(cp >= 0x20 && cp <= 0xFF && cp != 0x7F ? static_cast<char>(cp) : '?');
    });
    return bytes;
}

}  // namespace vellora
