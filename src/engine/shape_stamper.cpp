/*
 * Draws a shape watermark (a line, a rounded box or an ellipse) onto one page. It sets the fill,
 * line and transparency state on the shared library, then draws inside a layer. Afterwards it
 * attaches the watermark's link over the area the shape covers.
 */
#include "engine/shape_stamper.h"

#include <algorithm>
#include <cmath>

#include "engine/stamp_context.h"
#include "engine/watermark_link.h"
#include "pdflib/pdf_library.h"
#include "rules/placement_color.h"
#include "rules/placement_line.h"

namespace vellora {

void stampShapeWatermark(StampContext& context, const SShapeWM& r, const PreparedShape& prepared,
                         int page) {
    PdfLibrary& lib = context.library();
    // If the page cannot be selected, nothing is drawn and no link is added.
    if (!context.selectPage(page)) return;
    const PlacementBox box =
        shapeWatermarkBox(context.page(), {r.PTop, r.PBottom, r.PLeft, r.PRight}, r.Position,
                          r.PWidth, r.PHeight, r.Fit != 0, r.Stretch != 0, r.Type);

    context.beginLayer(r.AsBK != 0);
    int option = 0;
    // A fill colour is set only when FillMode is 0; otherwise option stays 0.
    if (r.FillMode == 0) {
        const RgbColor fill = rgbFromColorRef(r.FillClr);
        lib.SetFillColor(fill.red, fill.green, fill.blue);
        option = 2;
    }
    const RgbColor line = rgbFromColorRef(r.LineClr);
    lib.SetLineColor(line.red, line.green, line.blue);
    // The dash is reset to solid on every call, so a dashed setting from an earlier shape does not
    // carry over.
    lib.SetLineDash(0.0, 0.0);
    if (r.LineDashed) lib.SetLineDash(2.0, 2.0);
    lib.SetLineWidth(static_cast<double>(r.LineWeight));
    lib.SetTransparency(transparencyFromOpacity(r.EffOpacity));

    // The link covers the shape's box, except for a line, which uses its own end points.
    PlacementBox linkBox = box;
    switch (r.Type) {
        case 0: {
            const LineEnds e = shapeLineEnds(box, r.Rotation);
            lib.DrawLine(e.x1, e.y1, e.x2, e.y2);
            // The line weight widens the link area unless the shape is drawn as background.
            const double extra = r.AsBK ? 0.0 : r.LineWeight;
            linkBox = {std::min(e.x1, e.x2), std::max(e.y1, e.y2), std::fabs(e.x2 - e.x1) + extra,
                       std::fabs(e.y2 - e.y1) + extra};
            break;
        }
        case 1:
            lib.DrawRoundedBox(box.left, box.top, box.width, box.height, r.ArcRadius * 72.0,
                               option);
            break;
        case 2:
            lib.DrawEllipse(box.left + box.width / 2.0, box.top - box.height / 2.0, box.width,
                            box.height, option);
            break;
        default:
            break;
    }
    // The layer is closed before the link is added.
    context.endLayer();
    addWatermarkLink(context, linkFieldsOf(r), linkBox, page, prepared.linkTargetPageCount);
}

}  // namespace vellora
