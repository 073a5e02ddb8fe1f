// An installed font embedded as a subset: text is shaped with HarfBuzz (so joining scripts join
// and right-to-left text runs right to left) and shown as two-byte glyph ids through Identity-H;
// the subset holds the glyphs drawn up to the save.
#include "pdflib/fonts/font_locator.h"
#include "pdflib/fonts/font_request.h"
#include "pdflib/fonts/font_subsetter.h"
#include "pdflib/fonts/installed_face.h"
#include "pdflib/fonts/pdf_font.h"
#include "pdflib/fonts/pdf_font_objects.h"
#include "pdflib/fonts/text_shaper.h"
#include "pdflib/fonts/to_unicode_cmap.h"
#include "pdflib/stored_stream.h"

#include <hb.h>
#include <QHash>
#include <qpdf/QPDF.hh>

#include <cmath>
#include <map>
#include <set>

namespace vellora {
namespace {

// Repeated short strings (a watermark on every page) are shaped once; the cache is bounded for
// text that changes on every page.
constexpr qsizetype kShapeCacheLimit = 4096;

struct GlyphUse {
    double width = 0;  // glyph units, as shaped
    std::u16string text;
};

// Six capital letters that change whenever the glyph set does, as readers expect of a subset.
std::string subsetTag(const std::map<uint16_t, GlyphUse>& used, const std::string& name) {
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    for (char c : name) mix(static_cast<unsigned char>(c));
    for (const auto& entry : used) mix(entry.first);
    std::string tag;
    for (int i = 0; i < 6; ++i) {
        tag.push_back(static_cast<char>('A' + hash % 26));
        hash /= 26;
    }
    return tag;
}

// W array: runs of consecutive glyph ids, each as "first [w1 w2 ...]".
QPDFObjectHandle cidWidths(const std::map<uint16_t, GlyphUse>& used) {
    QPDFObjectHandle widths = QPDFObjectHandle::newArray();
    QPDFObjectHandle run;
    int previous = -2;
    for (const auto& [glyph, use] : used) {
        if (glyph != previous + 1) {
            if (run.isInitialized()) widths.appendItem(run);
            widths.appendItem(QPDFObjectHandle::newInteger(glyph));
            run = QPDFObjectHandle::newArray();
        }
        run.appendItem(glyphUnits(use.width));
        previous = glyph;
    }
    if (run.isInitialized()) widths.appendItem(run);
    return widths;
}

QPDFObjectHandle descendantFontOf(QPDF& pdf, QPDFObjectHandle fontDict) {
    QPDFObjectHandle descendants = fontDict.getKey("/DescendantFonts");
    if (descendants.isArray() && descendants.getArrayNItems() == 1) {
        QPDFObjectHandle existing = descendants.getArrayItem(0);
        if (existing.isIndirect() && existing.isDictionary()) return existing;
    }
    QPDFObjectHandle made = pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
    fontDict.replaceKey("/DescendantFonts", QPDFObjectHandle::newArray({made}));
    return made;
}

class SubsetFont : public PdfFont {
  public:
    SubsetFont(std::shared_ptr<const InstalledFace> face, bool emboldened, bool slanted)
        : face_(std::move(face)), emboldened_(emboldened), slanted_(slanted) {}

    QString name() const override { return QString::fromStdString(postScriptName()); }

    double textWidth(const QString& text, double size) const override {
        return shaped(text).advance * size / face_->unitsPerEm;
    }
    double textHeight(double size) const override { return scaled(face_->ascent, size); }
    double descent(double size) const override { return -scaled(face_->descent, size); }
    double underlinePosition(double size) const override {
        return -scaled(face_->underlinePosition, size);
    }
    double underlineThickness(double size) const override {
        return scaled(face_->underlineThickness, size);
    }

    std::string encode(const QString& text) override {
        const ShapedText& shape = shaped(text);
        std::string bytes;
        bytes.reserve(shape.glyphs.size() * 2);
        for (const ShapedGlyph& glyph : shape.glyphs) {
            bytes.push_back(static_cast<char>(glyph.glyph >> 8));
            bytes.push_back(static_cast<char>(glyph.glyph & 0xFF));
            remember(glyph, text);
        }
        return bytes;
    }

    void writeFontDictionary(QPDF& pdf, QPDFObjectHandle fontDict) override {
        if (!changedSinceWrite_ && fontDict.getKey("/DescendantFonts").isArray()) return;
        const std::string baseFont = subsetTag(used_, postScriptName()) + "+" + postScriptName();

        fontDict.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
        fontDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
        fontDict.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + baseFont));
        fontDict.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
        QPDFObjectHandle cidFont = descendantFontOf(pdf, fontDict);
        storeStreamData(indirectStreamAt(pdf, fontDict, "/ToUnicode"),
                        toUnicodeCMap(textByGlyph()));

        cidFont.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
        cidFont.replaceKey(
            "/Subtype", QPDFObjectHandle::newName(face_->cff ? "/CIDFontType0" : "/CIDFontType2"));
        cidFont.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + baseFont));
        cidFont.replaceKey("/CIDSystemInfo",
                           QPDFObjectHandle::parse("<< /Registry (Adobe) /Ordering (Identity) "
                                                   "/Supplement 0 >>"));
        cidFont.replaceKey("/DW", QPDFObjectHandle::newInteger(1000));
        cidFont.replaceKey("/W", cidWidths(used_));
        if (face_->cff) {
            cidFont.removeKey("/CIDToGIDMap");
        } else {
            cidFont.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newName("/Identity"));
        }
        writeDescriptor(pdf, cidFont, baseFont);
        changedSinceWrite_ = false;
    }

    std::string minimumPdfVersion() const override { return face_->cff ? "1.6" : "1.3"; }

  private:
    std::string postScriptName() const { return fontNameToken(face_->postScriptName); }

    double scaled(double fontUnits, double size) const {
        return fontUnits * size / face_->unitsPerEm;
    }

    const ShapedText& shaped(const QString& text) const {
        auto found = shapeCache_.constFind(text);
        if (found != shapeCache_.constEnd()) return *found;
        if (shapeCache_.size() >= kShapeCacheLimit) shapeCache_.clear();
        return *shapeCache_.insert(text, shapeText(*face_, text));
    }

    void remember(const ShapedGlyph& glyph, const QString& text) {
        auto [entry, added] = used_.try_emplace(glyph.glyph);
        if (added) {
            entry->second.width = face_->toGlyphUnits(glyph.advance);
            changedSinceWrite_ = true;
        }
        // .notdef stands for whatever the font lacks; it maps to nothing.
        if (entry->second.text.empty() && glyph.textLength > 0 && glyph.glyph != 0) {
            const QStringView characters = QStringView(text).mid(glyph.textStart, glyph.textLength);
            entry->second.text.assign(reinterpret_cast<const char16_t*>(characters.utf16()),
                                      characters.size());
            changedSinceWrite_ = true;
        }
    }

    std::map<uint16_t, std::u16string> textByGlyph() const {
        std::map<uint16_t, std::u16string> texts;
        for (const auto& [glyph, use] : used_) texts.emplace(glyph, use.text);
        return texts;
    }

    void writeDescriptor(QPDF& pdf, QPDFObjectHandle cidFont, const std::string& baseFont) {
        const InstalledFace& face = *face_;
        FontDescriptorValues values;
        values.fontName = baseFont;
        values.flags = kSymbolic | (face.fixedPitch ? kFixedPitch : 0) | (face.serif ? kSerif : 0) |
                       (slanted_ || face.italicAngle != 0 ? kItalic : 0) |
                       (emboldened_ ? kForceBold : 0);
        for (size_t i = 0; i < 4; ++i) values.fontBBox[i] = face.toGlyphUnits(face.fontBBox[i]);
        values.italicAngle = face.italicAngle;
        values.ascent = face.toGlyphUnits(face.ascent);
        values.descent = face.toGlyphUnits(face.descent);
        values.capHeight = face.toGlyphUnits(face.capHeight);
        values.stemV = stemVFromWeight(face.weightClass);
        QPDFObjectHandle descriptor = indirectDictionaryAt(pdf, cidFont, "/FontDescriptor");
        fillFontDescriptor(descriptor, values);

        std::set<uint16_t> glyphs;
        for (const auto& entry : used_) glyphs.insert(entry.first);
        std::string program = subsetFontProgram(face, glyphs);
        if (program.empty()) {
            // A face hb-subset cannot cut is embedded whole rather than not at all.
            unsigned int length = 0;
            hb_blob_t* whole = hb_face_reference_blob(face.hbFace());
            const char* data = hb_blob_get_data(whole, &length);
            program.assign(data ? data : "", data ? length : 0);
            hb_blob_destroy(whole);
        }
        QPDFObjectHandle file;
        if (face.cff) {
            descriptor.removeKey("/FontFile2");
            file = indirectStreamAt(pdf, descriptor, "/FontFile3");
            storeStreamData(file, program);
            file.getDict().replaceKey("/Subtype", QPDFObjectHandle::newName("/OpenType"));
        } else {
            descriptor.removeKey("/FontFile3");
            file = indirectStreamAt(pdf, descriptor, "/FontFile2");
            storeStreamData(file, program);
            file.getDict().replaceKey(
                "/Length1", QPDFObjectHandle::newInteger(static_cast<long long>(program.size())));
        }
    }

    std::shared_ptr<const InstalledFace> face_;
    bool emboldened_;
    bool slanted_;
    std::map<uint16_t, GlyphUse> used_;
    bool changedSinceWrite_ = true;
    mutable QHash<QString, ShapedText> shapeCache_;
};

}  // namespace

std::unique_ptr<PdfFont> makeSubsettedFont(const QString& nameWithStyle,
                                           const QString& characters) {
    // The glyphs are taken from what is drawn, which shaping may change from the characters
    // given here, so those are not needed in advance.
    Q_UNUSED(characters);
    const FontRequest request = parseFontRequest(nameWithStyle);
    const auto located = locateInstalledFont(request.family, request.bold, request.italic, true);
    if (!located) return nullptr;
    auto face = InstalledFace::load(located->path, located->index);
    if (!face || !face->sfnt) return nullptr;
    return std::make_unique<SubsetFont>(std::move(face), request.bold && !located->bold,
                                        request.italic && !located->italic);
}

}  // namespace vellora
