/*
 * Stamps a date/time watermark in two steps. prepareDateTimeWatermark adds the standard font and
 * expands the text against a given time once. stampDateTimeWatermark then uses that font id and
 * text to place the text on one page, optionally frame it, and draw it.
 */
#include "engine/date_time_stamper.h"

#include "engine/stamp_context.h"
#include "engine/standard_fonts.h"
#include "pdflib/pdf_library.h"
#include "rules/date_time_text.h"
#include "rules/placement_color.h"
#include "rules/placement_text.h"

namespace vellora {

std::optional<PreparedDateTime> prepareDateTimeWatermark(PdfLibrary& lib, const SDateTimeWM& r,
                                                         const QDateTime& now, QString* whyNot) {
    const int number = standardFontNumber(r.Font);
    // A font name that maps to no standard font skips the library call and leaves id 0, which the
    // check below reports with its own message.
    const int fontId = number < 0 ? 0 : lib.AddStandardFont(number);
    if (fontId <= 0) {
        if (whyNot) *whyNot = number < 0 ? noStandardFont(r.Font) : lib.LastErrorText();
        return std::nullopt;
    }
    return PreparedDateTime{fontId, lib.GetSubsetString(expandDateTimeText(r.Text, now))};
}

void stampDateTimeWatermark(StampContext& context, const SDateTimeWM& r,
                            const PreparedDateTime& prepared, int page) {
    PdfLibrary& lib = context.library();
    if (!context.selectPage(page)) return;
    lib.SelectFont(prepared.fontId);
    lib.SetTextSize(r.CharSize);
    // Width and height are measured with the stamp's own font and size, so the origin and the
    // frame fit the text.
    const double tw = lib.GetTextWidth(prepared.text);
    const double th = lib.GetTextHeight();
    const TextOrigin o = dateTimeTextOrigin(context.page(), {r.PTop, r.PBottom, r.PLeft, r.PRight},
                                            r.Position, tw, th, r.PX, r.PY);
    context.selectPage(page);
    context.beginLayer(false);
    lib.SetTransparency(0);
    if (r.PageBorder) {
        const RgbColor border = rgbFromColorRef(r.PageBorderClr);
        lib.SetLineColor(border.red, border.green, border.blue);
        const double widths[3] = {1.0, 2.0, 3.0};
        // Thickness codes 0 to 2 give 1, 2 and 3 points; any other code falls back to 1.
        const double width = (r.PageLineTK >= 0 && r.PageLineTK <= 2) ? widths[r.PageLineTK] : 1.0;
        lib.SetLineDash(0.0, 0.0);
        // Styles 1 to 3 get a dash of 2 on and 2 off; other styles keep the solid line set just
        // before.
        if (r.PageLineStyle >= 1 && r.PageLineStyle <= 3) lib.SetLineDash(2.0, 2.0);
        lib.SetLineWidth(width);
        lib.SetLineColor(border.red, border.green, border.blue);
        int option = 0;
        if (r.PageFill) {
            const RgbColor fill = rgbFromColorRef(r.PageFillColor);
            lib.SetFillColor(fill.red, fill.green, fill.blue);
        }
        // Style 4 draws the box and adds a line along the text's baseline, from o.x to o.x + tw;
        // the box spans from the baseline o.y up to o.y + th.
        if (r.PageLineStyle == 4) {
            option = r.PageFill ? 1 : 0;
            lib.DrawRoundedBox(o.x, o.y + th, tw, th, 0.0, option);
            lib.DrawLine(o.x, o.y, o.x + tw, o.y);
        } else {
            option = r.PageFill ? 2 : 0;
            lib.DrawRoundedBox(o.x, o.y + th, tw, th, 0.0, option);
        }
    }
    // Font and size are set again after the frame, so the text is drawn with the stamp's own
    // settings.
    lib.SelectFont(prepared.fontId);
    lib.SetTextSize(r.CharSize);
    const RgbColor color = rgbFromColorRef(r.CharClr);
    lib.SetTextColor(color.red, color.green, color.blue);
    // Date/time texts are never underlined, whatever an earlier watermark asked for.
    lib.SetTextUnderline(0);
    lib.DrawText(o.x, o.y, lib.ToPDFUnicode(prepared.text));
}

}  // namespace vellora
