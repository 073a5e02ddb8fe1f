#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <array>
#include <string>

class QPDF;

namespace vellora {

// FontDescriptor /Flags bits.
enum FontFlag : int {
    kFixedPitch = 1 << 0,
    kSerif = 1 << 1,
    kSymbolic = 1 << 2,
    kItalic = 1 << 6,
    kNonsymbolic = 1 << 5,
    kForceBold = 1 << 18,
};

// The entries of a FontDescriptor, in glyph units (1/1000 em).
struct FontDescriptorValues {
    std::string fontName;
    int flags = kNonsymbolic;
    std::array<double, 4> fontBBox{};
    double italicAngle = 0;
    double ascent = 0;
    double descent = 0;  // negative
    double capHeight = 0;
    double stemV = 80;
};

// A name usable as a PDF name object and a PostScript font name: no blanks or delimiters.
std::string fontNameToken(const std::string& name);

// A stem width guessed from a weight class (100..900), for fonts that do not state one.
double stemVFromWeight(int weightClass);

// The dictionary or stream that parent holds under key, when it is an indirect object of the
// document; otherwise a new indirect one put there. Rewriting a font on a later save thus
// updates its objects in place instead of leaving orphans.
QPDFObjectHandle indirectDictionaryAt(QPDF& pdf, QPDFObjectHandle parent, const std::string& key);
QPDFObjectHandle indirectStreamAt(QPDF& pdf, QPDFObjectHandle parent, const std::string& key);

// Replaces every entry of descriptor with the values (the font file entry excepted).
void fillFontDescriptor(QPDFObjectHandle descriptor, const FontDescriptorValues& values);

// A number of glyph units to 1/100: whole numbers stay integers, the rest keep the precision
// the measuring used, so that a reader places glyphs where the text was measured to end.
QPDFObjectHandle glyphUnits(double value);

// An array of such numbers.
QPDFObjectHandle numberArray(const double* values, size_t count);

}  // namespace vellora
