/*
 * Turns one line of text into glyph ids and advances with HarfBuzz. shapeText walks the
 * directional runs returned by visualRuns and cuts each run into script segments with
 * scriptSegments. It shapes each segment in one reused buffer, and appendShaped appends the glyphs
 * to a single ShapedText in left-to-right visual order. Along the way it sums the advances and
 * gives each cluster's characters to one glyph. The segments of a right-to-left run are reversed
 * first, so that their glyphs also land left to right.
 */
#include "pdflib/fonts/text_shaper.h"

#include "pdflib/fonts/bidi_runs.h"
#include "pdflib/fonts/installed_face.h"

#include <hb.h>

#include <algorithm>
#include <memory>

namespace vellora {
namespace {

// A stretch of a single script within a run, with start and length as UTF-16 offsets into the
// whole text.
struct ScriptSegment {
    qsizetype start;
    qsizetype length;
    hb_script_t script;
};

// Characters of these scripts take the script of their neighbours instead of opening a segment of
// their own.
bool isNeutralScript(hb_script_t script) {
    return script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED ||
           script == HB_SCRIPT_UNKNOWN;
}

// The run cut where the script changes; common characters (blanks, digits, punctuation) stay
// with the script before them.
std::vector<ScriptSegment> scriptSegments(const QString& text, const DirectionalRun& run) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    std::vector<ScriptSegment> segments;
    // Starting as COMMON lets leading neutral characters join the first real script; a run made
    // only of neutrals stays one COMMON segment.
    ScriptSegment current{run.start, 0, HB_SCRIPT_COMMON};
    const qsizetype end = run.start + run.length;
    for (qsizetype i = run.start; i < end;) {
        char32_t cp = text[i].unicode();
        qsizetype units = 1;
        // A valid surrogate pair is one code point of two units; a lone surrogate is looked up by
        // itself.
        if (text[i].isHighSurrogate() && i + 1 < end && text[i + 1].isLowSurrogate()) {
            cp = QChar::surrogateToUcs4(text[i], text[i + 1]);
            units = 2;
        }
        const hb_script_t script = hb_unicode_script(unicode, cp);
        if (!isNeutralScript(script)) {
            if (isNeutralScript(current.script)) {
                current.script = script;
            } else if (script != current.script) {
                segments.push_back(current);
                current = {i, 0, script};
            }
        }
        current.length += units;
        i += units;
    }
    if (current.length > 0) segments.push_back(current);
    return segments;
}

void appendShaped(hb_buffer_t* buffer, const ScriptSegment& segment, bool rightToLeft,
                  ShapedText& out) {
    unsigned int count = 0;
    // For a right-to-left buffer HarfBuzz returns glyphs in visual order, so the cluster values
    // fall from left to right.
    const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
    const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
    std::vector<uint32_t> clusterStarts;
    clusterStarts.reserve(count);
    // The sorted, distinct cluster starts give each cluster its extent: with starts 0, 2, 3 and a
    // segment ending at 5, the clusters cover 2, 1 and 2 units.
    for (unsigned int i = 0; i < count; ++i) clusterStarts.push_back(infos[i].cluster);
    std::sort(clusterStarts.begin(), clusterStarts.end());
    clusterStarts.erase(std::unique(clusterStarts.begin(), clusterStarts.end()),
                        clusterStarts.end());
    std::vector<bool> clusterTaken(clusterStarts.size(), false);

    const qsizetype segmentEnd = segment.start + segment.length;
    const size_t first = out.glyphs.size();
    // Glyphs that are not the first of their cluster keep textStart and textLength at 0, so they
    // map to no text.
    out.glyphs.resize(first + count);
    // The characters go to the cluster's first glyph in reading order: for right-to-left text
    // that is the last one in visual order.
    for (unsigned int n = 0; n < count; ++n) {
        // Glyphs are visited in reading order but stored at their visual index i, so the output
        // stays left to right.
        const unsigned int i = rightToLeft ? count - 1 - n : n;
        ShapedGlyph& glyph = out.glyphs[first + i];
        glyph.glyph = static_cast<uint16_t>(infos[i].codepoint);
        glyph.advance = positions[i].x_advance;
        auto at = std::lower_bound(clusterStarts.begin(), clusterStarts.end(), infos[i].cluster);
        const size_t index = static_cast<size_t>(at - clusterStarts.begin());
        if (!clusterTaken[index]) {
            clusterTaken[index] = true;
            glyph.textStart = infos[i].cluster;
            const qsizetype next = index + 1 < clusterStarts.size()
                                       ? static_cast<qsizetype>(clusterStarts[index + 1])
                                       : segmentEnd;
            // The whole string was added to the buffer, so cluster values are offsets into the
            // whole text and index it directly.
            glyph.textLength = next - glyph.textStart;
        }
        out.advance += glyph.advance;
    }
}

}  // namespace

ShapedText shapeText(const InstalledFace& face, const QString& text) {
    ShapedText out;
    // Empty text gives no glyphs and a zero advance, without calling HarfBuzz.
    if (text.isEmpty()) return out;
    std::unique_ptr<hb_buffer_t, decltype(&hb_buffer_destroy)> buffer(hb_buffer_create(),
                                                                      &hb_buffer_destroy);
    // A value of 0 turns kerning off across the whole buffer, so the advances stay the font's own
    // widths.
    const hb_feature_t noKerning = {HB_TAG('k', 'e', 'r', 'n'), 0, HB_FEATURE_GLOBAL_START,
                                    HB_FEATURE_GLOBAL_END};
    const auto* utf16 = reinterpret_cast<const uint16_t*>(text.utf16());
    for (const DirectionalRun& run : visualRuns(text)) {
        auto segments = scriptSegments(text, run);
        // Reversing the segments of a right-to-left run puts the segment read last at the left,
        // where its glyphs must appear.
        if (run.rightToLeft) std::reverse(segments.begin(), segments.end());
        for (const ScriptSegment& segment : segments) {
            // Clearing also resets direction, script and cluster level, which is why all three are
            // set again for each segment below.
            hb_buffer_clear_contents(buffer.get());
            // The whole text is the context, so that letters join across segment boundaries.
            hb_buffer_add_utf16(buffer.get(), utf16, static_cast<int>(text.size()),
                                static_cast<unsigned int>(segment.start),
                                static_cast<int>(segment.length));
            hb_buffer_set_direction(buffer.get(),
                                    run.rightToLeft ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
            hb_buffer_set_script(buffer.get(), segment.script);
            // Marks keep clusters of their own, so that each glyph maps back to its characters.
            hb_buffer_set_cluster_level(buffer.get(), HB_BUFFER_CLUSTER_LEVEL_MONOTONE_CHARACTERS);
            hb_shape(face.hbFont(), buffer.get(), &noKerning, 1);
            appendShaped(buffer.get(), segment, run.rightToLeft, out);
        }
    }
    return out;
}

}  // namespace vellora
