/*
 * Shared behaviour of single-byte PDF fonts. Text is turned into bytes through Windows-1252 or the
 * font's own encoding, measured by summing a 256-entry widths table, and written as a simple font
 * dictionary. encode records the lowest and highest byte shown; writeSimpleFont uses that range to
 * size the Widths array.
 */
#include "pdflib/fonts/single_byte_font.h"

#include "pdflib/fonts/win_ansi_encoding.h"

#include <qpdf/QPDF.hh>

#include <algorithm>

namespace vellora {

SingleByteFont::SingleByteFont(const SingleByteMetrics& metrics, bool builtInEncoding)
    : m_metrics(metrics), m_builtInEncoding(builtInEncoding) {}

std::string SingleByteFont::encodeBytes(const QString& text) const {
    return m_builtInEncoding ? encodeBuiltIn(text) : encodeWinAnsi(text);
}

double SingleByteFont::textWidth(const QString& text, double size) const {
    double units = 0;
    // Sums the glyph-unit widths of the encoded bytes and scales them to points: widths 556 and
    // 278 at size 12 give 834 × 12 / 1000 = 10.008.
    for (unsigned char byte : encodeBytes(text)) units += m_metrics.widths[byte];
    return units * size / 1000.0;
}

double SingleByteFont::textHeight(double size) const {
    return m_metrics.ascent * size / 1000.0;
}

double SingleByteFont::descent(double size) const {
    // Stored descents are negative, so negating gives the positive depth that PdfFont promises.
    return -m_metrics.descent * size / 1000.0;
}

double SingleByteFont::underlinePosition(double size) const {
    return -m_metrics.underlinePosition * size / 1000.0;
}

double SingleByteFont::underlineThickness(double size) const {
    return m_metrics.underlineThickness * size / 1000.0;
}

// Only encode widens the used range; textWidth measures without recording anything.
std::string SingleByteFont::encode(const QString& text) {
    std::string bytes = encodeBytes(text);
    for (unsigned char byte : bytes) {
        m_firstUsed = std::min(m_firstUsed, byte);
        m_lastUsed = std::max(m_lastUsed, byte);
    }
    return bytes;
}

void SingleByteFont::writeSimpleFont(QPDF& pdf, QPDFObjectHandle fontDict,
                                     const std::string& subtype, const std::string& baseFont,
                                     const FontDescriptorValues& descriptor) const {
    fontDict.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
    fontDict.replaceKey("/Subtype", QPDFObjectHandle::newName(subtype));
    fontDict.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + baseFont));
    // Before anything is encoded, first is min(255, 32) = 32 and last is 32, so the dictionary
    // still gets a one-entry Widths array.
    const int first = std::min(m_firstUsed, m_lastUsed);
    const int last = m_lastUsed;
    fontDict.replaceKey("/FirstChar", QPDFObjectHandle::newInteger(first));
    fontDict.replaceKey("/LastChar", QPDFObjectHandle::newInteger(last));
    // Widths starts at FirstChar, so entry i is the width of code first + i.
    fontDict.replaceKey("/Widths", numberArray(m_metrics.widths.data() + first, last - first + 1));
    if (m_builtInEncoding) {
        // Symbolic fonts use their own built-in encoding, so any stale Encoding entry from an
        // earlier save is removed.
        fontDict.removeKey("/Encoding");
    } else {
        fontDict.replaceKey("/Encoding", QPDFObjectHandle::newName("/WinAnsiEncoding"));
    }
    fillFontDescriptor(indirectDictionaryAt(pdf, fontDict, "/FontDescriptor"), descriptor);
}

}  // namespace vellora
