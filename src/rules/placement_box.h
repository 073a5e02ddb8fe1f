#pragma once

// Page geometry shared by every watermark kind. All lengths are PDF points in the page's own space:
// origin at the bottom-left corner, y growing upwards. A box is its left x, its top y (upper edge),
// its width and its height.
namespace vellora {

struct PageSize {
    double width = 0.0;
    double height = 0.0;
};

struct Margins {
    double top = 0.0;
    double bottom = 0.0;
    double left = 0.0;
    double right = 0.0;
};

struct PlacementBox {
    double left = 0.0;
    double top = 0.0;
    double width = 0.0;
    double height = 0.0;

    double bottom() const { return top - height; }
    double right() const { return left + width; }
    bool operator==(const PlacementBox&) const = default;
};

// What an out-of-range grid cell means: graphics go to the page origin, text to the centre cell.
enum class GridFallback { Origin, Centre };

// The area inside the margins; its top is PBottom + AH.
PlacementBox marginBox(const PageSize& page, const Margins& margins);

// A w x h box placed in one of the nine grid cells of the margin box. Cells are numbered
// 2 6 8 / 1 3 5 / 0 4 7 from the top row down.
PlacementBox gridBox(const PageSize& page, const Margins& margins, int position, double width,
                     double height, GridFallback fallback = GridFallback::Origin);

// Where a page shrunk to `percent` is drawn over its own full page (no margins).
PlacementBox scaledPageBox(const PageSize& page, double percent, int position);

// Box of a PDF-page watermark: stretch fills the margin box, fit keeps the document page's
// proportions inside it, otherwise (neither or both) the grid box of width x height.
PlacementBox pdfPageWatermarkBox(const PageSize& page, const Margins& margins, int position,
                                 double width, double height, bool fit, bool stretch);

// Box of a shape watermark: fit gives circles the largest centred square and other shapes the
// margin box; stretch gives the margin box; neither or both the grid box. Shape types: 0 line,
// 1 rectangle, 2 circle.
PlacementBox shapeWatermarkBox(const PageSize& page, const Margins& margins, int position,
                               double width, double height, bool fit, bool stretch, int shapeType);

}  // namespace vellora
