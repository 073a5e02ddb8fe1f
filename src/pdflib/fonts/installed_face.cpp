/*
 * Loads one face of a font file and keeps it for the whole process, keyed by path and face index.
 * FreeType reads the file once to gather the PDF metrics and the Windows-1252 advance table, and
 * is then released. The HarfBuzz blob, face and font made from the same bytes stay alive for
 * shaping and subsetting, and the destructor frees them.
 */
#include "pdflib/fonts/installed_face.h"

#include "pdflib/fonts/win_ansi_encoding.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_TRUETYPE_TABLES_H
#include <hb-ot.h>
#include <hb.h>

#include <map>
#include <mutex>

namespace vellora {
namespace {

// PANOSE family "Latin text" with a serif style other than sans (11..13).
bool panoseSerif(const TT_OS2* os2) {
    if (!os2) return false;
    const FT_Byte family = os2->panose[0];
    const FT_Byte serifStyle = os2->panose[1];
    return family == 2 && serifStyle >= 2 && serifStyle <= 10;
}

FT_UInt glyphForCode(FT_Face face, unsigned char code) {
    const char32_t cp = winAnsiUnicode(code);
    // Bytes that have no Windows-1252 character map to glyph 0.
    if (!cp) return 0;
    FT_UInt glyph = FT_Get_Char_Index(face, cp);
    // When a font lacks a no-break space, it takes the ordinary space glyph.
    if (!glyph && cp == 0xA0) glyph = FT_Get_Char_Index(face, ' ');
    if (!glyph && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL) {
        // Symbol-encoded fonts keep their glyphs at 0xF000 plus the byte, so the raw byte is tried
        // there.
        glyph = FT_Get_Char_Index(face, 0xF000 + code);
    }
    return glyph;
}

}  // namespace

InstalledFace::~InstalledFace() {
    hb_font_destroy(m_font);
    hb_face_destroy(m_face);
    hb_blob_destroy(m_blob);
}

std::shared_ptr<const InstalledFace> InstalledFace::load(const std::string& path, int index) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, int>, std::shared_ptr<const InstalledFace>> cache;
    // The lock is held for the whole load, so concurrent first loads of any face wait for each
    // other. Failures are not cached and are retried on the next call.
    std::lock_guard lock(mutex);
    auto found = cache.find({path, index});
    if (found != cache.end()) return found->second;

    hb_blob_t* blob = hb_blob_create_from_file_or_fail(path.c_str());
    if (!blob) return nullptr;
    std::shared_ptr<InstalledFace> face(new InstalledFace);
    face->m_blob = blob;

    FT_Library library = nullptr;
    // The face already owns the blob here, so its destructor frees it on this early return.
    if (FT_Init_FreeType(&library)) return nullptr;
    unsigned int length = 0;
    const char* data = hb_blob_get_data(blob, &length);
    FT_Face ft = nullptr;
    // FreeType reads the bytes held by the HarfBuzz blob in place, so the blob must outlive ft; it
    // is closed at the end of this function.
    if (FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(data), length, index, &ft) ||
        !FT_IS_SCALABLE(ft) || ft->units_per_EM == 0) {
        if (ft) FT_Done_Face(ft);
        FT_Done_FreeType(library);
        return nullptr;
    }
    if (const char* psName = FT_Get_Postscript_Name(ft)) face->postScriptName = psName;
    // When the font has no PostScript name, the family name is used in its place.
    if (face->postScriptName.empty() && ft->family_name) face->postScriptName = ft->family_name;
    face->unitsPerEm = ft->units_per_EM;
    face->ascent = ft->ascender;
    face->descent = ft->descender;
    face->underlinePosition = ft->underline_position;
    face->underlineThickness = ft->underline_thickness;
    face->fontBBox = {double(ft->bbox.xMin), double(ft->bbox.yMin), double(ft->bbox.xMax),
                      double(ft->bbox.yMax)};
    face->fixedPitch = FT_IS_FIXED_WIDTH(ft);
    face->sfnt = FT_IS_SFNT(ft);
    // The ascent stands in for the cap height unless an OS/2 table of version 2 or later states a
    // positive one.
    face->capHeight = face->ascent;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(ft, FT_SFNT_OS2));
    // FreeType marks a face with no OS/2 table by setting its version to 0xFFFF. Without the
    // table, the bold style flag alone sets weight 700.
    if (os2 && os2->version != 0xFFFF) {
        if (os2->version >= 2 && os2->sCapHeight > 0) face->capHeight = os2->sCapHeight;
        face->weightClass = os2->usWeightClass;
    } else if (ft->style_flags & FT_STYLE_FLAG_BOLD) {
        face->weightClass = 700;
    }
    face->serif = panoseSerif(os2);
    if (const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(ft, FT_SFNT_POST))) {
        // The post table stores the angle as 16.16 fixed point, so dividing by 65536 gives
        // degrees.
        face->italicAngle = post->italicAngle / 65536.0;
    }
    for (int code = 32; code < 256; ++code) {
        FT_Fixed advance = 0;
        // NO_SCALE gives advances in font units. An unmapped byte asks for glyph 0, so it takes
        // the notdef advance.
        FT_Get_Advance(ft, glyphForCode(ft, static_cast<unsigned char>(code)), FT_LOAD_NO_SCALE,
                       &advance);
        face->winAnsiAdvance[code] = advance;
    }
    FT_Done_Face(ft);
    FT_Done_FreeType(library);

    // Named instances of variable fonts carry the instance in the upper bits, which only
    // FreeType reads.
    face->m_face = hb_face_create(blob, static_cast<unsigned int>(index) & 0xFFFF);
    hb_blob_t* cffTable = hb_face_reference_table(face->m_face, HB_TAG('C', 'F', 'F', ' '));
    face->cff = hb_blob_get_length(cffTable) > 0;
    hb_blob_destroy(cffTable);
    hb_face_make_immutable(face->m_face);
    face->m_font = hb_font_create(face->m_face);
    // Scaling to unitsPerEm makes HarfBuzz report advances and offsets in font units, the same as
    // the other metrics.
    hb_font_set_scale(face->m_font, face->unitsPerEm, face->unitsPerEm);
    hb_font_make_immutable(face->m_font);

    cache.emplace(std::make_pair(path, index), face);
    return face;
}

}  // namespace vellora
