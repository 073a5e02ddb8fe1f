/*
 * Prepares a text watermark once per document by expanding its macros and loading its font, then
 * draws it page by page. On each page the page-number placeholders are filled in, the text is
 * measured and laid out on the page, possibly tiled and scaled. Each placement is then drawn, with
 * a shadow beneath it when asked, in front of or behind the page content. When the watermark has a
 * link, one is added over each placement's turned bounds.
 */
#include "engine/text_stamper.h"

#include <cmath>

#include "engine/stamp_context.h"
#include "engine/standard_fonts.h"
#include "engine/watermark_link.h"
#include "pdflib/pdf_library.h"
#include "rules/page_number_placeholders.h"
#include "rules/placement_color.h"
#include "rules/placement_text.h"

namespace vellora {

std::optional<PreparedText> prepareTextWatermark(PdfLibrary& lib, const STextWM& r,
                                                 const TextMacroInputs& inputs,
                                                 const QDateTime& now, QString* whyNot) {
    // Macros are expanded once for the document. The page-number placeholders stay in the text for
    // counter.fill on each page.
    const QString text = expandTextMacros(r.Text, inputs, now);
    int fontId = 0;
    // There are three font routes: a standard font by its number, an installed font by its styled
    // name, or a subset embedded for exactly the expanded text.
    if (r.StandardFont) {
        const int number = standardFontNumber(r.Font);
        if (number < 0) {
            if (whyNot) *whyNot = noStandardFont(r.Font);
            return std::nullopt;
        }
        fontId = lib.AddStandardFont(number);
    } else if (!r.EmFont) {
        fontId = lib.AddTrueTypeFont(installedFontName(r.Font, r.Bold, r.Italic), 0);
    } else {
        // The placeholders hold every digit, so the subset can show any page number.
        fontId = lib.AddSubsettedFont(subsetFontName(r.Font, r.Bold, r.Italic), 2, text);
    }
    // A non-positive id from any route is a failure, and the library's last error text becomes the
    // reason.
    if (fontId <= 0) {
        if (whyNot) *whyNot = lib.LastErrorText();
        return std::nullopt;
    }
    // The text is kept in the form GetSubsetString gives for this font. The width keeps its
    // default of -1, which marks it as not yet measured.
    return PreparedText{fontId, lib.GetSubsetString(text), 0};
}

void stampTextWatermark(StampContext& context, const STextWM& r, PreparedText& prepared, int page,
                        PageNumberCounter& counter) {
    PdfLibrary& lib = context.library();
    // A page that does not exist, or a font that cannot be selected, draws nothing.
    if (!context.selectPage(page)) return;
    if (lib.SelectFont(prepared.fontId) == 0) return;
    const QString text = counter.fill(prepared.text);
    if (text.isEmpty()) return;
    lib.SetTextSize(r.CharSize);
    double tw = prepared.measuredWidth;
    double th = prepared.measuredHeight;
    // The text is measured when nothing is cached or when filling changed it. Only the unfilled
    // text's size is cached, because a page number can change the width from page to page.
    if (tw < 0.0 || text != prepared.text) {
        tw = lib.GetTextWidth(text);
        th = lib.GetTextHeight();
        if (text == prepared.text) {
            prepared.measuredWidth = tw;
            prepared.measuredHeight = th;
        }
    }

    TextLayoutInput in;
    in.page = context.page();
    in.margins = {r.PTop, r.PBottom, r.PLeft, r.PRight};
    in.position = r.Position;
    in.fixedSize = r.FixOrFit != 0;
    in.rotation = r.Rotation;
    in.textWidth = tw;
    in.textHeight = th;
    in.tiled = r.TileStyle != 0;
    in.tileGapX = r.POffX;
    in.tileGapY = r.POffY;
    const TextLayout layout = layoutText(in);
    // The layout's scale shrinks or grows the character size to fit the text.
    const double size = r.CharSize * layout.scale;

    const RgbColor color = rgbFromColorRef(r.CharClr);
    const RgbColor shadow = rgbFromColorRef(r.SWColor);
    const double distance = r.SWDistance * 72.0;
    const double shadowRadians = degreesToRadians(r.SWAngle);
    const double dx = std::cos(shadowRadians) * distance;
    // An angle of 0 moves the shadow by the full distance along x. An angle of 90 gives dx 0 and
    // dy equal to minus the distance.
    const double dy = -std::sin(shadowRadians) * distance;
    const QString pdfText = lib.ToPDFUnicode(text);
    const LinkFields link = linkFieldsOf(r);

    // A nonzero AsBK sends the drawing to a new layer behind the content.
    context.beginLayer(r.AsBK != 0);
    for (const TextPlacement& p : layout.placements) {
        // The shadow is drawn first so the text covers it. The font, colour, underline, opacity
        // and size are set again before each draw because the shadow and the text differ in colour
        // and opacity.
        if (r.Shadow) {
            lib.SelectFont(prepared.fontId);
            lib.SetTextColor(shadow.red, shadow.green, shadow.blue);
            lib.SetTextUnderline(r.Underline);
            lib.SetTransparency(transparencyFromOpacity(r.SWOpacity));
            lib.SetTextSize(size);
            lib.DrawRotatedText(p.anchorX + dx, p.anchorY + dy, layout.angleDegrees, pdfText);
        }
        lib.SelectFont(prepared.fontId);
        lib.SetTextColor(color.red, color.green, color.blue);
        lib.SetTextUnderline(r.Underline);
        lib.SetTransparency(transparencyFromOpacity(r.EffectOp));
        lib.SetTextSize(size);
        lib.DrawRotatedText(p.anchorX, p.anchorY, layout.angleDegrees, pdfText);
    }
    // The links are added after the layer is closed. addWatermarkLink selects the page again
    // itself.
    context.endLayer();
    // The link covers each drawn text's turned bounds.
    if (link.AppLink) {
        for (const TextPlacement& p : layout.placements) {
            addWatermarkLink(context, link, p.bounds, page, prepared.linkTargetPageCount);
        }
    }
}

}  // namespace vellora
