#include "pdflib/fonts/single_byte_font.h"

#include "pdflib/fonts/win_ansi_encoding.h"

#include <qpdf/QPDF.hh>

#include <algorithm>

namespace vellora {

SingleByteFont::SingleByteFont(const SingleByteMetrics& metrics, bool builtInEncoding)
    : metrics_(metrics), builtInEncoding_(builtInEncoding) {}

std::string SingleByteFont::encodeBytes(const QString& text) const {
    return builtInEncoding_ ? encodeBuiltIn(text) : encodeWinAnsi(text);
}

double SingleByteFont::textWidth(const QString& text, double size) const {
    double units = 0;
    for (unsigned char byte : encodeBytes(text)) units += metrics_.widths[byte];
    return units * size / 1000.0;
}

double SingleByteFont::textHeight(double size) const {
    return metrics_.ascent * size / 1000.0;
}

double SingleByteFont::descent(double size) const {
    return -metrics_.descent * size / 1000.0;
}

double SingleByteFont::underlinePosition(double size) const {
    return -metrics_.underlinePosition * size / 1000.0;
}

double SingleByteFont::underlineThickness(double size) const {
    return metrics_.underlineThickness * size / 1000.0;
}

std::string SingleByteFont::encode(const QString& text) {
    std::string bytes = encodeBytes(text);
    for (unsigned char byte : bytes) {
        firstUsed_ = std::min(firstUsed_, byte);
        lastUsed_ = std::max(lastUsed_, byte);
    }
    return bytes;
}

void SingleByteFont::writeSimpleFont(QPDF& pdf, QPDFObjectHandle fontDict,
                                     const std::string& subtype, const std::string& baseFont,
                                     const FontDescriptorValues& descriptor) const {
    fontDict.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    fontDict.replaceKey("/Subtype", QPDFObjectHandle::newName(subtype));
    fontDict.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + baseFont));
    const int first = std::min(firstUsed_, lastUsed_);
    const int last = lastUsed_;
    fontDict.replaceKey("/FirstChar", QPDFObjectHandle::newInteger(first));
    fontDict.replaceKey("/LastChar", QPDFObjectHandle::newInteger(last));
    fontDict.replaceKey("/Widths", numberArray(metrics_.widths.data() + first, last - first + 1));
    if (builtInEncoding_) {
        fontDict.removeKey("/Encoding");
    } else {
        fontDict.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
    }
    fillFontDescriptor(indirectDictionaryAt(pdf, fontDict, "/FontDescriptor"), descriptor);
}

}  // namespace vellora
