/*
 * Adds a watermark's link annotation over a box on a page. The box is first cut to the page, then
 * the target page is worked out, and the link goes to a web address, a page of the same document
 * or a page of another PDF file, chosen by LinkSel 0, 1 or 2.
 */
#include "engine/watermark_link.h"

#include <algorithm>

#include "engine/stamp_context.h"
#include "pdflib/pdf_library.h"

namespace vellora {

std::optional<PlacementBox> clipLinkBox(PlacementBox b, const PageSize& page) {
    // The box is given by its left edge and top, and reaches down to top minus height. A box that
    // starts right of the page, or whose top is below 0, is dropped.
    if (!(b.left <= page.width && b.top >= 0.0)) return std::nullopt;
    // On a 600 by 800 page, a box at left -50, top 850, 100 wide and 100 high becomes left 0, top
    // 800, 50 wide and 50 high.
    if (b.top > page.height) {
        b.height -= b.top - page.height;
        b.top = page.height;
    }
    if (b.left < 0.0) {
        b.width += b.left;
        b.left = 0.0;
    }
    if (b.width < 0.0 || b.height < 0.0) return std::nullopt;
    if (b.left + b.width > page.width) b.width = page.width - b.left;
    if (b.top - b.height < 0.0) b.height = b.top;
    return b;
}

int samePdfLinkTarget(const LinkFields& link, int page, int pageCount) {
    int target = 0;
    // A negative LinkPageCBSel uses LinkPage, with negative values counted from the end: -1 of 10
    // pages is page 10. The values 0, 1 and 2 mean next, previous and last. Any other value gives
    // 0, which the clamp below raises to 1.
    if (link.LinkPageCBSel < 0) {
        target = link.LinkPage < 0 ? pageCount + 1 + link.LinkPage : link.LinkPage;
    } else if (link.LinkPageCBSel == 0) {
        target = page + 1;
    } else if (link.LinkPageCBSel == 1) {
        target = page - 1;
    } else if (link.LinkPageCBSel == 2) {
        target = pageCount;
    }
    // "Next" on the last of 10 pages stays 10, and "previous" on page 1 stays 1.
    return std::max(1, std::min(target, pageCount));
}

int otherPdfLinkTarget(int value, int otherPageCount) {
    int target = value < 0 ? otherPageCount + 1 + value : value;
    // With the count unknown (0) only the lower bound applies, so -1 gives 0 and then 1.
    if (otherPageCount > 0) target = std::min(target, otherPageCount);
    return std::max(1, target);
}

void addWatermarkLink(StampContext& context, const LinkFields& link, const PlacementBox& box,
                      int page, int otherPageCount) {
    if (!link.AppLink) return;
    const std::optional<PlacementBox> clipped = clipLinkBox(box, context.page());
    if (!clipped) return;
    PdfLibrary& lib = context.library();
    int option = 0;
    // A border draws the link in blue and passes option 1.
    if (link.LinkBorder) {
        lib.SetLineColor(0.0, 0.0, 1.0);
        option = 1;
    }
    // The page is selected only once the box is known to lie on it.
    if (!context.selectPage(page)) return;
    const PlacementBox& b = *clipped;
    const double H = context.page().height;
    switch (link.LinkSel) {
        case 0:
            if (!link.LinkWeb.isEmpty()) {
                lib.AddLinkToWeb(b.left, b.top, b.width, b.height, link.LinkWeb, option);
            }
            break;
        case 1:
            lib.AddLinkToPage(b.left, b.top, b.width, b.height,
                              samePdfLinkTarget(link, page, context.pageCount()), H, option);
            break;
        case 2:
            lib.AddLinkToFile(b.left, b.top, b.width, b.height, link.LinkPDFPath,
                              otherPdfLinkTarget(link.LinkOtherPage, otherPageCount), H, 1, option);
            break;
        default:
            break;
    }
}

}  // namespace vellora
