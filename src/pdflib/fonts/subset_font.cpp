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

// Kept for each glyph drawn: its width from the first shaping that produced it, and the text it
// stands for, which feeds the ToUnicode map.
struct GlyphUse {
    double width = 0;  // glyph units, as shaped
    std::u16string text;
};

// Six capital letters that change whenever the glyph set does, as readers expect of a subset.
std::string subsetTag(const std::map<uint16_t, GlyphUse>& used, const std::string& name) {
    // The hash runs over the PostScript name and then the glyph ids in ascending order, since the
    // map is ordered, so the same name and glyph set always give the same tag; mix xors each value
    // in and then multiplies.
    uint64_t hash = 1469598103934665603ull;
    auto mix = [&hash](uint64_t value) {
        hash ^= value;
        hash *= 1099511628211ull;
    };
    for (char c : name) mix(static_cast<unsigned char>(c));
    for (const auto& entry : used) mix(entry.first);
    std::string tag;
    // Each letter is one base-26 digit of the hash, lowest digit first; if hash % 26 is 2 the
    // letter is 'C', and the hash is then divided by 26 for the next letter.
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
    // Starting at -2 means the first glyph, even glyph 0, never looks consecutive, so the first
    // run opens with its own start id.
    int previous = -2;
    for (const auto& [glyph, use] : used) {
        // A gap in the ids closes the current run and opens a new one; glyphs 3, 4 and 7 give 3
        // [w3 w4] 7 [w7].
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

// Returns the single indirect CID font dictionary already in /DescendantFonts, so that a rewrite
// keeps the same object; any other content is replaced by a new indirect dictionary.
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

// A PdfFont that shows text as glyph ids. encode shapes the text and records each glyph it emits
// in m_used. writeFontDictionary then builds the Type0 font, the CID font, the ToUnicode map and a
// font program that holds only those glyphs. The dictionary must be written after all text in this
// font has been encoded, and writing it again after more text rewrites it.
class SubsetFont : public PdfFont {
  public:
    // emboldened and slanted mark styles that were asked for but are missing from the face; they
    // only affect descriptor flags.
    SubsetFont(std::shared_ptr<const InstalledFace> face, bool emboldened, bool slanted)
        : m_face(std::move(face)), m_emboldened(emboldened), m_slanted(slanted) {}

    QString name() const override { return QString::fromStdString(postScriptName()); }

    // The shaped advance, in font units, scaled to the size; an advance of 1200 at size 10 with
    // 2048 units per em gives about 5.86.
    double textWidth(const QString& text, double size) const override {
        return shaped(text).advance * size / m_face->unitsPerEm;
    }
    double textHeight(double size) const override { return scaled(m_face->ascent, size); }
    // The face's descent, like its underline position below, is returned with its sign flipped.
    double descent(double size) const override { return -scaled(m_face->descent, size); }
    double underlinePosition(double size) const override {
        return -scaled(m_face->underlinePosition, size);
    }
    double underlineThickness(double size) const override {
        return scaled(m_face->underlineThickness, size);
    }

    // Two bytes per glyph, high byte first, matching the two-byte codes of Identity-H; glyph
    // 0x0123 becomes 0x01 0x23. The bytes follow the visual order of the shaped glyphs.
    std::string encode(const QString& text) override {
        const ShapedText& shape = shaped(text);
        std::string bytes;
        bytes.reserve(shape.glyphs.size() * 2);
        for (const ShapedGlyph& glyph : shape.glyphs) {
            bytes.push_back(static_cast<char>(glyph.glyph >> 8));
            bytes.push_back(static_cast<char>(glyph.glyph & 0xFF));
            // Every glyph written is recorded, so the subset and the W array cover what was
            // encoded.
            remember(glyph, text);
        }
        return bytes;
    }

    void writeFontDictionary(QPDF& pdf, QPDFObjectHandle fontDict) override {
        // The rewrite is skipped when no glyph or text was added since the last write and the
        // dictionary already has its descendant; a new dictionary is always filled.
        if (!m_changedSinceWrite && fontDict.getKey("/DescendantFonts").isArray()) return;
        // The tag comes from the current glyph set, so it changes whenever the subset does.
        const std::string baseFont = subsetTag(m_used, postScriptName()) + "+" + postScriptName();

        fontDict.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
        fontDict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Type0"));
        fontDict.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + baseFont));
        fontDict.replaceKey("/Encoding", QPDFObjectHandle::newName("/Identity-H"));
        QPDFObjectHandle cidFont = descendantFontOf(pdf, fontDict);
        storeStreamData(indirectStreamAt(pdf, fontDict, "/ToUnicode"),
                        toUnicodeCMap(textByGlyph()));

        cidFont.replaceKey("/Type", QPDFObjectHandle::newName("/Font"));
        cidFont.replaceKey(
            "/Subtype", QPDFObjectHandle::newName(m_face->cff ? "/CIDFontType0" : "/CIDFontType2"));
        cidFont.replaceKey("/BaseFont", QPDFObjectHandle::newName("/" + baseFont));
        cidFont.replaceKey("/CIDSystemInfo",
                           QPDFObjectHandle::parse("<< /Registry (Adobe) /Ordering (Identity) "
                                                   "/Supplement 0 >>"));
        // Glyphs missing from /W would default to 1000, but every encoded glyph is listed there.
        cidFont.replaceKey("/DW", QPDFObjectHandle::newInteger(1000));
        cidFont.replaceKey("/W", cidWidths(m_used));
        // For TrueType outlines the codes map to glyph ids one to one; for CFF outlines the key is
        // left out.
        if (m_face->cff) {
            cidFont.removeKey("/CIDToGIDMap");
        } else {
            cidFont.replaceKey("/CIDToGIDMap", QPDFObjectHandle::newName("/Identity"));
        }
        writeDescriptor(pdf, cidFont, baseFont);
        m_changedSinceWrite = false;
    }

    // An OpenType program in FontFile3 needs PDF 1.6, while TrueType in FontFile2 works from 1.3.
    std::string minimumPdfVersion() const override { return m_face->cff ? "1.6" : "1.3"; }

  private:
    std::string postScriptName() const { return fontNameToken(m_face->postScriptName); }

    double scaled(double fontUnits, double size) const {
        return fontUnits * size / m_face->unitsPerEm;
    }

    // Shapes through a cache keyed by the whole string; once the cache holds kShapeCacheLimit
    // entries, it is emptied completely before the new entry is added.
    const ShapedText& shaped(const QString& text) const {
        auto found = m_shapeCache.constFind(text);
        if (found != m_shapeCache.constEnd()) return *found;
        if (m_shapeCache.size() >= kShapeCacheLimit) m_shapeCache.clear();
        return *m_shapeCache.insert(text, shapeText(*m_face, text));
    }

    // A glyph is added the first time it is seen, with its shaped width. Its text is filled the
    // first time it arrives with characters of its own and is not glyph 0. Either change marks the
    // font for rewriting.
    void remember(const ShapedGlyph& glyph, const QString& text) {
        auto [entry, added] = m_used.try_emplace(glyph.glyph);
        if (added) {
            entry->second.width = m_face->toGlyphUnits(glyph.advance);
            m_changedSinceWrite = true;
        }
        // .notdef stands for whatever the font lacks; it maps to nothing.
        if (entry->second.text.empty() && glyph.textLength > 0 && glyph.glyph != 0) {
            // textStart and textLength are UTF-16 offsets into this same text, as produced by
            // shapeText.
            const QStringView characters = QStringView(text).mid(glyph.textStart, glyph.textLength);
            entry->second.text.assign(reinterpret_cast<const char16_t*>(characters.utf16()),
                                      characters.size());
            m_changedSinceWrite = true;
        }
    }

    // Glyphs with empty text are included here; toUnicodeCMap leaves them out.
    std::map<uint16_t, std::u16string> textByGlyph() const {
        std::map<uint16_t, std::u16string> texts;
        for (const auto& [glyph, use] : m_used) texts.emplace(glyph, use.text);
        return texts;
    }

    void writeDescriptor(QPDF& pdf, QPDFObjectHandle cidFont, const std::string& baseFont) {
        const InstalledFace& face = *m_face;
        FontDescriptorValues values;
        values.fontName = baseFont;
        // kSymbolic is always set, because the codes are glyph ids; italic is set when slanted or
        // when the face has a nonzero angle, and force-bold when emboldened.
        values.flags = kSymbolic | (face.fixedPitch ? kFixedPitch : 0) | (face.serif ? kSerif : 0) |
                       (m_slanted || face.italicAngle != 0 ? kItalic : 0) |
                       (m_emboldened ? kForceBold : 0);
        for (size_t i = 0; i < 4; ++i) values.fontBBox[i] = face.toGlyphUnits(face.fontBBox[i]);
        values.italicAngle = face.italicAngle;
        values.ascent = face.toGlyphUnits(face.ascent);
        values.descent = face.toGlyphUnits(face.descent);
        values.capHeight = face.toGlyphUnits(face.capHeight);
        values.stemV = stemVFromWeight(face.weightClass);
        QPDFObjectHandle descriptor = indirectDictionaryAt(pdf, cidFont, "/FontDescriptor");
        fillFontDescriptor(descriptor, values);

        std::set<uint16_t> glyphs;
        for (const auto& entry : m_used) glyphs.insert(entry.first);
        // The program holds only the glyphs in m_used; an empty result means subsetting failed.
        std::string program = subsetFontProgram(face, glyphs);
        if (program.empty()) {
            // A face hb-subset cannot cut is embedded whole rather than not at all.
            unsigned int length = 0;
            // The face's whole file blob; a null data pointer gives an empty program.
            hb_blob_t* whole = hb_face_reference_blob(face.hbFace());
            const char* data = hb_blob_get_data(whole, &length);
            program.assign(data ? data : "", data ? length : 0);
            hb_blob_destroy(whole);
        }
        QPDFObjectHandle file;
        // CFF outlines go in FontFile3 as an OpenType program, and TrueType outlines in FontFile2
        // with /Length1 set to the program size; the other key is removed so that only one font
        // file remains.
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

    std::shared_ptr<const InstalledFace> m_face;
    bool m_emboldened;
    bool m_slanted;
    // Maps glyph id to its use, ordered by id; it only grows, so the subset covers everything
    // encoded with this font.
    std::map<uint16_t, GlyphUse> m_used;
    // Starts true, so the first write always fills the dictionary.
    bool m_changedSinceWrite = true;
    // Mutable so that the const measuring methods can fill the cache.
    mutable QHash<QString, ShapedText> m_shapeCache;
};

}  // namespace

// Returns null when no installed font matches, or when the face cannot be loaded or is not an sfnt
// face.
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
    // Bold or italic is marked as synthesized only when it was asked for and the face found lacks
    // it.
    return std::make_unique<SubsetFont>(std::move(face), request.bold && !located->bold,
                                        request.italic && !located->italic);
}

}  // namespace vellora
