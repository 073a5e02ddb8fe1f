/*
 * Builds a HarfBuzz subset of an installed face that keeps only the given glyph ids and returns
 * the new font program as bytes.
 */
#include "pdflib/fonts/font_subsetter.h"

#include "pdflib/fonts/installed_face.h"

#include <hb-subset.h>
#include <hb.h>

namespace vellora {

std::string subsetFontProgram(const InstalledFace& face, const std::set<uint16_t>& glyphs) {
    hb_subset_input_t* input = hb_subset_input_create_or_fail();
    if (!input) return {};
    hb_set_t* glyphSet = hb_subset_input_glyph_set(input);
    // Glyph 0 is added whatever the caller passes, so the subset always has a notdef glyph.
    hb_set_add(glyphSet, 0);
    for (uint16_t glyph : glyphs) hb_set_add(glyphSet, glyph);
    // With the Unicode set emptied, the glyph ids alone decide what is kept; no character mapping
    // adds any glyphs.
    hb_set_clear(hb_subset_input_unicode_set(input));
    // No layout features: no glyphs pulled in by substitutions that will never be applied.
    hb_set_clear(hb_subset_input_set(input, HB_SUBSET_SETS_LAYOUT_FEATURE_TAG));
    hb_set_t* dropped = hb_subset_input_set(input, HB_SUBSET_SETS_DROP_TABLE_TAG);
    for (hb_tag_t tag :
         {HB_TAG('G', 'S', 'U', 'B'), HB_TAG('G', 'P', 'O', 'S'), HB_TAG('G', 'D', 'E', 'F'),
          HB_TAG('B', 'A', 'S', 'E'), HB_TAG('J', 'S', 'T', 'F'), HB_TAG('k', 'e', 'r', 'n'),
          HB_TAG('M', 'A', 'T', 'H')}) {
        hb_set_add(dropped, tag);
    }
    // RETAIN_GIDS leaves every kept glyph at its old id, with gaps left empty. NOTDEF_OUTLINE
    // keeps the outline of glyph 0.
    hb_subset_input_set_flags(input, HB_SUBSET_FLAGS_RETAIN_GIDS | HB_SUBSET_FLAGS_NOTDEF_OUTLINE);

    std::string program;
    if (hb_face_t* subset = hb_subset_or_fail(face.hbFace(), input)) {
        hb_blob_t* blob = hb_face_reference_blob(subset);
        unsigned int length = 0;
        const char* data = hb_blob_get_data(blob, &length);
        // The bytes are copied into the string before the blob and subset face are released, so
        // the result owns its data.
        if (data && length > 0) program.assign(data, length);
        hb_blob_destroy(blob);
        hb_face_destroy(subset);
    }
    hb_subset_input_destroy(input);
    return program;
}

}  // namespace vellora
