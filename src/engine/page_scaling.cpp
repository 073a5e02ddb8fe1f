#include "engine/page_scaling.h"

#include "pdflib/pdf_library.h"

namespace vellora {

bool scalePage(PdfLibrary& lib, int page, double percent, int position) {
    if (lib.SelectPage(page) != 1) return false;
    const PageSize size{lib.PageWidth(), lib.PageHeight()};
    lib.CombineLayers();
    const int count = lib.PageCount();
    if (lib.ClonePages(page, page, 1) != 1) return false;
    const int capture = lib.CapturePage(count + 1);
    if (capture <= 0) {
        if (lib.PageCount() > count) lib.DeletePages(count + 1, lib.PageCount() - count);
        return false;
    }
    // The page shows its shrunk copy alone, as the preview draws it; watermarks behind the content
    // go below the copy's layer.
    lib.SelectPage(page);
    lib.ClearPageContent();
    // The copy is the page itself: fully opaque, whatever was drawn before.
    lib.SetTransparency(0);
    const PlacementBox box = scaledPageBox(size, percent, position);
    lib.DrawCapturedPage(capture, box.left, box.top, box.width, box.height);
    lib.FitAnnotationsToBox(box.left, box.top, box.width, box.height);
    lib.SelectPage(page);
    return true;
}

}  // namespace vellora
