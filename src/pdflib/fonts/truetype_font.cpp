// An installed font referred to by name and not embedded: the reader supplies the outlines, the
// document supplies the Windows-1252 widths of the face that was measured.
#include "pdflib/fonts/font_locator.h"
#include "pdflib/fonts/font_request.h"
#include "pdflib/fonts/installed_face.h"
#include "pdflib/fonts/single_byte_font.h"

namespace vellora {
namespace {

SingleByteMetrics singleByteMetrics(const InstalledFace& face) {
    SingleByteMetrics metrics;
    for (int code = 32; code < 256; ++code) {
        metrics.widths[code] = face.toGlyphUnits(face.winAnsiAdvance[code]);
    }
    metrics.ascent = face.toGlyphUnits(face.ascent);
    metrics.descent = face.toGlyphUnits(face.descent);
    metrics.underlinePosition = face.toGlyphUnits(face.underlinePosition);
    metrics.underlineThickness = face.toGlyphUnits(face.underlineThickness);
    return metrics;
}

// A style the family has no face for is asked of the reader with the ",Bold" name suffix.
std::string styleSuffix(bool bold, bool italic) {
    if (bold && italic) return ",BoldItalic";
    if (bold) return ",Bold";
    if (italic) return ",Italic";
    return {};
}

class TrueTypeFont : public SingleByteFont {
  public:
    TrueTypeFont(std::shared_ptr<const InstalledFace> face, std::string baseFont, bool emboldened,
                 bool slanted)
        : SingleByteFont(singleByteMetrics(*face), false),
          m_face(std::move(face)),
          m_emboldened(emboldened),
          m_slanted(slanted),
          m_baseFont(std::move(baseFont)) {}

    QString name() const override { return QString::fromStdString(m_baseFont); }

    void writeFontDictionary(QPDF& pdf, QPDFObjectHandle fontDict) override {
        const InstalledFace& face = *m_face;
        FontDescriptorValues descriptor;
        descriptor.fontName = m_baseFont;
        descriptor.flags =
            kNonsymbolic | (face.fixedPitch ? kFixedPitch : 0) | (face.serif ? kSerif : 0) |
            (m_slanted || face.italicAngle != 0 ? kItalic : 0) | (m_emboldened ? kForceBold : 0);
        for (size_t i = 0; i < 4; ++i) descriptor.fontBBox[i] = face.toGlyphUnits(face.fontBBox[i]);
        descriptor.italicAngle = m_slanted ? -12 : face.italicAngle;
        descriptor.ascent = face.toGlyphUnits(face.ascent);
        descriptor.descent = face.toGlyphUnits(face.descent);
        descriptor.capHeight = face.toGlyphUnits(face.capHeight);
        descriptor.stemV = stemVFromWeight(m_emboldened ? 700 : face.weightClass);
        writeSimpleFont(pdf, fontDict, "/TrueType", m_baseFont, descriptor);
    }

  private:
    std::shared_ptr<const InstalledFace> m_face;
    bool m_emboldened;
    bool m_slanted;
    std::string m_baseFont;
};

}  // namespace

std::unique_ptr<PdfFont> makeTrueTypeFont(const QString& nameWithStyle) {
    const FontRequest request = parseFontRequest(nameWithStyle);
    const auto located = locateInstalledFont(request.family, request.bold, request.italic, false);
    if (!located) return nullptr;
    auto face = InstalledFace::load(located->path, located->index);
    if (!face) return nullptr;
    const bool emboldened = request.bold && !located->bold;
    const bool slanted = request.italic && !located->italic;
    // The document names the font it was asked for: a reader elsewhere finds Arial itself, one
    // here its twin, and both have the widths measured here. The installed face's own name is
    // used when it is the family asked for.
    std::string baseFont =
        located->standIn ? fontNameToken(request.family.toStdString()) +
                               styleSuffix(request.bold, request.italic)
                         : fontNameToken(face->postScriptName) + styleSuffix(emboldened, slanted);
    return std::make_unique<TrueTypeFont>(std::move(face), std::move(baseFont), emboldened,
                                          slanted);
}

}  // namespace vellora
