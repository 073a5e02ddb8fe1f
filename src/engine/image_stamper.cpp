/*
 * Loads a picture watermark into the library once per document, then draws it on each page that
 * asks for it. The placement rules turn the record's margins, size, fit, stretch and rotation into
 * a rotated rectangle, drawn in a layer before or behind the content, with a link over its bounds.
 * stampImageWatermark relies on the id prepareImageWatermark got from the same library.
 */
#include "engine/image_stamper.h"

#include "engine/stamp_context.h"
#include "engine/watermark_link.h"
#include "pdflib/pdf_library.h"
#include "rules/placement_color.h"
#include "rules/placement_image.h"

namespace vellora {

std::optional<PreparedImage> prepareImageWatermark(PdfLibrary& lib, const SImageWM& r,
                                                   QString* whyNot) {
    lib.CompressImages(1);
    // An id of zero or below means the file could not be read; the library's last error then says
    // why.
    const int id = lib.AddImageFromFile(r.ImgPath, 0);
    if (id <= 0) {
        if (whyNot) *whyNot = lib.LastErrorText();
        return std::nullopt;
    }
    // The size getters take no id, so they are read right after the add; the link target page
    // count starts at 0.
    return PreparedImage{id, lib.ImageWidth(), lib.ImageHeight(), 0};
}

void stampImageWatermark(StampContext& context, const SImageWM& r, const PreparedImage& prepared,
                         int page) {
    PdfLibrary& lib = context.library();
    // Nothing is drawn when the page or the prepared image cannot be selected.
    if (!context.selectPage(page) || lib.SelectImage(prepared.imageId) != 1) return;

    ImagePlacementInput in;
    in.page = context.page();
    in.margins = {r.PTop, r.PBottom, r.PLeft, r.PRight};
    in.position = r.Position;
    in.width = r.PWidth;
    in.height = r.PHeight;
    in.fit = r.Fit != 0;
    in.stretch = r.Stretch != 0;
    in.rotation = r.Rotation;
    in.imageWidth = prepared.pixelWidth;
    in.imageHeight = prepared.pixelHeight;
    const ImagePlacement p = placeImage(in);

    context.beginLayer(r.AsBK != 0);
    lib.SetTransparency(transparencyFromOpacity(r.EffOpacity));
    if (r.Transparent) {
        const RgbColor c = rgbFromColorRef(r.TSClr);
        // The low and high mask colours are the same, so only pixels of exactly TSClr are masked
        // out.
        lib.SetImageMask(c.red, c.green, c.blue, c.red, c.green, c.blue);
    }
    lib.DrawRotatedImage(p.x, p.y, p.width, p.height, p.angleDegrees);
    context.endLayer();
    // The link is added after the layer is closed and covers the placement's bounds.
    addWatermarkLink(context, linkFieldsOf(r), p.bounds, page, prepared.linkTargetPageCount);
}

}  // namespace vellora
