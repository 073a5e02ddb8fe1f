#pragma once

#include "pdflib/fonts/pdf_font.h"
#include "pdflib/fonts/pdf_font_objects.h"

#include <array>

namespace vellora {

// Metrics of a font addressed one byte per character, in glyph units (1/1000 em).
struct SingleByteMetrics {
    std::array<double, 256> widths{};
    double ascent = 0;
    double descent = 0;            // negative
    double underlinePosition = 0;  // negative: below the baseline
    double underlineThickness = 0;
};

// The part the standard fonts and the referenced TrueType fonts share: text encoded one byte a
// character (Windows-1252, or the font's built-in encoding), measured from a widths table.
class SingleByteFont : public PdfFont {
  public:
    double textWidth(const QString& text, double size) const override;
    double textHeight(double size) const override;
    double descent(double size) const override;
    double underlinePosition(double size) const override;
    double underlineThickness(double size) const override;
    std::string encode(const QString& text) override;

  protected:
    SingleByteFont(const SingleByteMetrics& metrics, bool builtInEncoding);

    // A simple font dictionary of the given subtype, widths for the codes shown so far (a short
    // array matters on small documents), WinAnsiEncoding unless the font has its own encoding,
    // and the descriptor as an indirect object.
    void writeSimpleFont(QPDF& pdf, QPDFObjectHandle fontDict, const std::string& subtype,
                         const std::string& baseFont, const FontDescriptorValues& descriptor) const;

  private:
    std::string encodeBytes(const QString& text) const;

    SingleByteMetrics m_metrics;
    bool m_builtInEncoding;
    unsigned char m_firstUsed = 255;
    unsigned char m_lastUsed = 32;
};

}  // namespace vellora
