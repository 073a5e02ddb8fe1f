/*
 * Turns pages of another PDF into watermarks. Preparation loads the source, copies into the
 * working document only the pages the plan will use, captures each as a reusable drawing and
 * deletes what the copy added, so the working document keeps its page count. Drawing cycles
 * through the captures, one use after another, which is why the prepared state changes on every
 * draw. Each path that loads the source removes it and reselects the working document.
 */
#include "engine/pdf_page_stamper.h"

#include <algorithm>

#include "engine/stamp_context.h"
#include "pdflib/pdf_library.h"
#include "rules/placement_color.h"

namespace vellora {

std::optional<PreparedPdfPage> preparePdfPageWatermark(PdfLibrary& lib, const SPDFWM& r, int uses,
                                                       QString* whyNot) {
    // Kept before loading, since the load selects the newly opened source.
    const int working = lib.SelectedDocument();
    // An unused watermark is left out without a reason, so whyNot stays untouched.
    if (uses < 1) return std::nullopt;
    const auto leftOut = [&](const QString& reason) -> std::optional<PreparedPdfPage> {
        if (whyNot) *whyNot = reason;
        return std::nullopt;
    };
    if (r.arrRange.isEmpty()) return leftOut(QStringLiteral("no page of the source is chosen"));
    lib.SetAdvancePassword(r.Password);
    if (lib.LoadFromFile(r.Path) != 1) {
        lib.SelectDocument(working);
        return leftOut(lib.LastErrorText());
    }
    const int source = lib.SelectedDocument();
    const int sourcePages = lib.PageCount();
    // Only as many source pages as there are uses are needed; each is copied once.
    const int needed = std::min<int>(r.arrRange.size(), uses);
    QString ranges;
    for (int i = 0; i < needed; ++i) {
        const int n = r.arrRange.at(i);
        // Only the entries that will be used are checked; a bad entry past `needed` is never seen.
        if (n < 1 || n > sourcePages) {
            lib.RemoveDocument(source);
            lib.SelectDocument(working);
            return leftOut(QStringLiteral("%1: page %2 is not among its %3 pages")
                               .arg(r.Path)
                               .arg(n)
                               .arg(sourcePages));
        }
        // With arrRange {3, 1, 2} and two uses, ranges ends as "3,1,", in arrRange order, with a
        // trailing comma.
        ranges += QString::number(n) + QLatin1Char(',');
    }
    lib.SelectDocument(working);
    // The captures below assume the copies follow the working document's last page, at before + 1
    // onward.
    const int before = lib.PageCount();
    const int copied = lib.CopyPageRanges(source, ranges);
    lib.RemoveDocument(source);
    lib.SelectDocument(working);
    PreparedPdfPage prepared;
    // A copy result other than 1 means no capture is tried, which fails the check below.
    if (copied == 1) {
        // Each capture takes its page out again, so the next copy is always at before + 1.
        for (int i = 0; i < needed; ++i) {
            const int capture = lib.CapturePage(before + 1);
            // A failed capture stops the loop, leaving fewer captures than needed.
            if (capture <= 0) break;
            prepared.captures.append(capture);
        }
    }
    // Whatever a failed copy or capture left behind goes too.
    if (lib.PageCount() > before) lib.DeletePages(before + 1, lib.PageCount() - before);
    if (prepared.captures.size() != needed) {
        return leftOut(QStringLiteral("%1: its pages could not be copied (%2)")
                           .arg(r.Path, lib.LastErrorText()));
    }
    return prepared;
}

void stampPdfPageWatermark(StampContext& context, const SPDFWM& r, PreparedPdfPage& prepared,
                           int page) {
    if (prepared.captures.isEmpty()) return;
    PdfLibrary& lib = context.library();
    // Use k draws capture k mod K: with captures A and B, three uses get A, B, A.
    const int capture = prepared.captures.at(prepared.nextUse % prepared.captures.size());
    // The turn is taken before the page is selected, so a page that cannot be selected still uses
    // its capture and later pages keep their place in the cycle.
    ++prepared.nextUse;
    if (!context.selectPage(page)) return;
    const PlacementBox box =
        pdfPageWatermarkBox(context.page(), {r.PTop, r.PBottom, r.PLeft, r.PRight}, r.Position,
                            r.PWidth, r.PHeight, r.Fit != 0, r.Stretch != 0);
    context.beginLayer(r.AsBK != 0);
    lib.SetTransparency(transparencyFromOpacity(r.EffOpacity));
    lib.DrawCapturedPage(capture, box.left, box.top, box.width, box.height);
    context.endLayer();
}

}  // namespace vellora
