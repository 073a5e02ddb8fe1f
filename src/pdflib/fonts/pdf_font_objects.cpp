/*
 * Builds the PDF objects that the font classes share: a safe name token, a guessed stem width,
 * find-or-create helpers for indirect font objects, and number formatting in glyph units.
 */
#include "pdflib/fonts/pdf_font_objects.h"

#include <qpdf/QPDF.hh>

#include <algorithm>
#include <cmath>

namespace vellora {

std::string fontNameToken(const std::string& name) {
    std::string token;
    for (unsigned char c : name) {
        // Keeps only printable ASCII that is not a PDF delimiter, so "Times New Roman" becomes
        // "TimesNewRoman"; a name with nothing left becomes "Font".
        if (c > 32 && c < 127 && std::string_view("()<>[]{}/%#").find(c) == std::string::npos) {
            token.push_back(static_cast<char>(c));
        }
    }
    return token.empty() ? std::string("Font") : token;
}

double stemVFromWeight(int weightClass) {
    const double w = std::clamp(weightClass, 100, 900) / 65.0;
    // The square of weight/65 plus 50, with the weight clamped first: 400 gives 6.15² + 50, about
    // 88, and 700 gives about 166.
    return std::round(50 + w * w);
}

QPDFObjectHandle indirectDictionaryAt(QPDF& pdf, QPDFObjectHandle parent, const std::string& key) {
    QPDFObjectHandle existing = parent.getKey(key);
    // Anything else under the key, including a direct dictionary, is replaced by a new empty
    // indirect dictionary, and its old entries are not carried over.
    if (existing.isIndirect() && existing.isDictionary() && !existing.isStream()) return existing;
    QPDFObjectHandle made = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    parent.replaceKey(key, made);
    return made;
}

QPDFObjectHandle indirectStreamAt(QPDF& pdf, QPDFObjectHandle parent, const std::string& key) {
    QPDFObjectHandle existing = parent.getKey(key);
    if (existing.isIndirect() && existing.isStream()) return existing;
    QPDFObjectHandle made = QPDFObjectHandle::newStream(&pdf);
    parent.replaceKey(key, made);
    return made;
}

void fillFontDescriptor(QPDFObjectHandle descriptor, const FontDescriptorValues& values) {
    descriptor.replaceKey("/Type", QPDFObjectHandle::newName("/FontDescriptor"));
    descriptor.replaceKey("/FontName", QPDFObjectHandle::newName("/" + values.fontName));
    descriptor.replaceKey("/Flags", QPDFObjectHandle::newInteger(values.flags));
    descriptor.replaceKey("/FontBBox", numberArray(values.fontBBox.data(), 4));
    // The italic angle is written with one decimal place, and trailing zeros are trimmed.
    descriptor.replaceKey("/ItalicAngle", QPDFObjectHandle::newReal(values.italicAngle, 1, true));
    descriptor.replaceKey("/Ascent", QPDFObjectHandle::newInteger(std::lround(values.ascent)));
    descriptor.replaceKey("/Descent", QPDFObjectHandle::newInteger(std::lround(values.descent)));
    descriptor.replaceKey("/CapHeight",
                          QPDFObjectHandle::newInteger(std::lround(values.capHeight)));
    descriptor.replaceKey("/StemV", QPDFObjectHandle::newInteger(std::lround(values.stemV)));
}

QPDFObjectHandle glyphUnits(double value) {
    // Rounds to hundredths: 12.3456 becomes the real 12.35, while 500.004 becomes the integer 500.
    const double rounded = std::round(value * 100) / 100;
    if (rounded == std::floor(rounded)) return QPDFObjectHandle::newInteger(std::llround(rounded));
    return QPDFObjectHandle::newReal(rounded, 2, true);
}

QPDFObjectHandle numberArray(const double* values, size_t count) {
    std::vector<QPDFObjectHandle> items;
    items.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        items.push_back(glyphUnits(values[i]));
    }
    return QPDFObjectHandle::newArray(items);
}

}  // namespace vellora
