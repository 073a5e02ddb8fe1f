#pragma once

#include <QString>

#include <string>

namespace vellora {

// Windows-1252 (WinAnsiEncoding), the single-byte encoding of the fonts that are not embedded.

// The byte that stands for the code point, or -1 when the encoding has none.
int winAnsiCode(char32_t codePoint);

// The code point of a byte; 0 for the five bytes the encoding leaves undefined.
char32_t winAnsiUnicode(unsigned char code);

// The glyph name of a byte from 32 up (as AFM files name glyphs); null when undefined.
const char* winAnsiGlyphName(unsigned char code);

// The text as Windows-1252 bytes; a character the encoding lacks (or a control character)
// becomes '?', so that the width measured is the width drawn.
std::string encodeWinAnsi(const QString& text);

// The text as bytes 0..255 by code point, for fonts with their own built-in encoding (Symbol,
// ZapfDingbats): "a" selects the glyph at code 97, whatever its shape.
std::string encodeBuiltIn(const QString& text);

}  // namespace vellora
