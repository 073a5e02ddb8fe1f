// The 14 standard PDF fonts: referred to by name, never embedded, measured with the metrics of
// their URW twins (the same widths glyph for glyph).
#include "pdflib/fonts/afm_metrics.h"
#include "pdflib/fonts/single_byte_font.h"
#include "pdflib/fonts/win_ansi_encoding.h"

#include <array>

namespace vellora {
namespace {

// Where distributions install the URW base 35 metrics.
constexpr const char* kAfmFolders[] = {"/usr/share/fonts/type1/urw-base35/",
                                       "/usr/share/fonts/urw-base35/"};

// One row of the standard font table: the PDF name, the base name of the metrics file, and the
// descriptor flags and boldness used for the fallback stem width.
struct StandardFontEntry {
    const char* baseFont;
    const char* afmFile;
    int flags;  // beyond Nonsymbolic/Symbolic
    bool bold;
};

// Numbered as the watermark records number them.
constexpr std::array<StandardFontEntry, 14> kStandardFonts = {{
    {"Courier", "NimbusMonoPS-Regular", kFixedPitch, false},
    {"Courier-Bold", "NimbusMonoPS-Bold", kFixedPitch, true},
    {"Courier-BoldOblique", "NimbusMonoPS-BoldItalic", kFixedPitch | kItalic, true},
    {"Courier-Oblique", "NimbusMonoPS-Italic", kFixedPitch | kItalic, false},
    {"Helvetica", "NimbusSans-Regular", 0, false},
    {"Helvetica-Bold", "NimbusSans-Bold", 0, true},
    {"Helvetica-BoldOblique", "NimbusSans-BoldItalic", kItalic, true},
    {"Helvetica-Oblique", "NimbusSans-Italic", kItalic, false},
    {"Times-Roman", "NimbusRoman-Regular", kSerif, false},
    {"Times-Bold", "NimbusRoman-Bold", kSerif, true},
    {"Times-Italic", "NimbusRoman-Italic", kSerif | kItalic, false},
    {"Times-BoldItalic", "NimbusRoman-BoldItalic", kSerif | kItalic, true},
    {"Symbol", "StandardSymbolsPS", 0, false},
    {"ZapfDingbats", "D050000L", 0, false},
}};

// Numbers 12 and 13, Symbol and ZapfDingbats, keep their own codes instead of Windows-1252.
bool hasBuiltInEncoding(int number) {
    return number >= 12;
}

// Builds a widths table in glyph units from the metrics. Codes below 32 keep width 0.
SingleByteMetrics singleByteMetrics(const AfmMetrics& afm, bool builtInEncoding) {
    SingleByteMetrics metrics;
    for (int code = 32; code < 256; ++code) {
        if (builtInEncoding) {
            metrics.widths[code] = afm.widthByCode[code];
            continue;
        }
        // Windows-1252 codes are measured by glyph name. A code with no name, or a name the
        // metrics lack, gets width 0.
        const char* glyph = winAnsiGlyphName(static_cast<unsigned char>(code));
        auto found = glyph ? afm.widthByName.find(glyph) : afm.widthByName.end();
        metrics.widths[code] = found != afm.widthByName.end() ? found->second : 0;
    }
    metrics.ascent = afm.ascender;
    metrics.descent = afm.descender;
    metrics.underlinePosition = afm.underlinePosition;
    metrics.underlineThickness = afm.underlineThickness;
    return metrics;
}

class StandardFont : public SingleByteFont {
  public:
    // m_entry refers into the static kStandardFonts table, so the reference stays valid for the
    // object's whole life; the number must already be within range.
    StandardFont(int number, std::shared_ptr<const AfmMetrics> afm)
        : SingleByteFont(singleByteMetrics(*afm, hasBuiltInEncoding(number)),
                         hasBuiltInEncoding(number)),
          m_entry(kStandardFonts[number]),
          m_afm(std::move(afm)),
          m_builtInEncoding(hasBuiltInEncoding(number)) {}

    QString name() const override { return QString::fromLatin1(m_entry.baseFont); }

    void writeFontDictionary(QPDF& pdf, QPDFObjectHandle fontDict) override {
        FontDescriptorValues descriptor;
        descriptor.fontName = m_entry.baseFont;
        // Flags combine the table's bits with Symbolic or Nonsymbolic: Times-Italic gives kSerif |
        // kItalic | kNonsymbolic = 2 + 64 + 32 = 98.
        descriptor.flags = m_entry.flags | (m_builtInEncoding ? kSymbolic : kNonsymbolic);
        descriptor.fontBBox = m_afm->fontBBox;
        descriptor.italicAngle = m_afm->italicAngle;
        descriptor.ascent = m_afm->ascender;
        descriptor.descent = m_afm->descender;
        descriptor.capHeight = m_afm->capHeight;
        // When the metrics state no vertical stem width, one is guessed from the weight: about 88
        // for regular and 166 for bold.
        descriptor.stemV =
            m_afm->stdVW > 0 ? m_afm->stdVW : stemVFromWeight(m_entry.bold ? 700 : 400);
        // Each save calls this and refills the same dictionary and descriptor, so the result
        // reflects every code shown up to that point.
        writeSimpleFont(pdf, fontDict, "/Type1", m_entry.baseFont, descriptor);
    }

  private:
    const StandardFontEntry& m_entry;
    std::shared_ptr<const AfmMetrics> m_afm;
    bool m_builtInEncoding;
};

}  // namespace

std::unique_ptr<PdfFont> makeStandardFont(int number) {
    if (number < 0 || number >= static_cast<int>(kStandardFonts.size())) return nullptr;
    std::shared_ptr<const AfmMetrics> afm;
    // The metrics folders are tried in order, and the first readable metrics file is used. If none
    // can be loaded, no font is made.
    for (const char* folder : kAfmFolders) {
        afm = loadAfmMetrics(std::string(folder) + kStandardFonts[number].afmFile + ".afm");
        if (afm) break;
    }
    if (!afm) return nullptr;
    return std::make_unique<StandardFont>(number, std::move(afm));
}

}  // namespace vellora
