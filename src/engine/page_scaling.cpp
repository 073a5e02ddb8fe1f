#include "engine/page_scaling.h"

#include "pdflib/pdf_library.h"

namespace vellora {

bool scalePage(PdfLibrary& lib, int page, const PageSize& size, double percent, int position) {
    if (lib.SelectPage(page) != 1) return false;
    lib.CombineLayers();
    const int count = lib.PageCount();
    if (lib.ClonePages(page, page, 1) != 1) return false;
    const int capture = lib.CapturePage(count + 1);
    if (capture <= 0) {
        if (lib.PageCount() > count) lib.DeletePages(count + 1, lib.PageCount() - count);
        return false;
    }
    lib.SelectPage(page);
    // The original content is covered, so the page shows its shrunk copy alone, as the preview
    // draws it. Cover and copy are layers of their own, so that watermarks meant to lie behind
    // the content can go between them.
    const int cover = lib.NewLayer();
    lib.SelectLayer(cover);
    lib.SetTransparency(0);
    lib.SetFillColor(1.0, 1.0, 1.0);
    lib.DrawRoundedBox(0.0, size.height, size.width, size.height, 0.0, 1);
    const int copy = lib.NewLayer();
    lib.SelectLayer(copy);
    const PlacementBox box = scaledPageBox(size, percent, position);
    lib.DrawCapturedPage(capture, box.left, box.top, box.width, box.height);
    lib.SelectPage(page);
    return true;
}

}  // namespace vellora
