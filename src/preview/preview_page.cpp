/*
 * Shared steps of every preview: choosing the watermarks for page 1, fitting the picture size, and
 * stamping then rendering the selected document before removing it.
 */
#include "preview/preview_page.h"

#include <algorithm>

#include "engine/watermark_drawing.h"
#include "pdflib/pdf_library.h"

namespace vellora {

STWatermarkListOnPage everyTickedWatermark(const CWatermarkList& watermarks) {
    STWatermarkListOnPage entry;
    entry.PageNumber = 1;
    for (int i = 0; i < watermarks.size(); ++i) {
        const CWatermarkData& w = watermarks.at(i);
        // Indices are positions in the full list, since the plan and the drawing address
        // watermarks by them.
        if (w.WMOnCheck && isWatermarkKind(w.WMType())) entry.WatermarkIndices.append(i);
    }
    return entry;
}

QSize fittedPictureSize(double width, double height, const QSize& box) {
    // The negated comparisons also reject NaN sizes.
    if (box.isEmpty() || !(width > 0) || !(height > 0)) return {};
    const QSize fitted = QSizeF(width, height).scaled(QSizeF(box), Qt::KeepAspectRatio).toSize();
    // At least 1x1, never beyond the box: a 1 x 1000 page fitted into 100x100 gives 0.1 x 100,
    // which rounds to 0x100 and is raised to 1x100.
    return fitted.expandedTo(QSize(1, 1)).boundedTo(box);
}

QImage stampAndRenderPage(PdfLibrary& library, const CWatermarkList& watermarks,
                          const QList<STWatermarkListOnPage>& plan, int pageCount,
                          const TextMacroInputs& inputs, const QDateTime& now, const QSize& size,
                          const QColor& paper) {
    // The document removed at the end is the one selected on entry.
    const int document = library.SelectedDocument();
    // Only the watermarks on the page are made ready, not the whole library.
    CWatermarkList drawn = watermarks;
    // In the copy an entry counts as ticked exactly when some plan entry lists its index, whatever
    // its tick was in `watermarks`.
    for (int i = 0; i < drawn.size(); ++i) {
        drawn[i].WMOnCheck = std::any_of(plan.begin(), plan.end(), [i](const auto& entry) {
            return entry.WatermarkIndices.contains(i);
        });
    }
    // Nothing to stop, and a link's target page changes nothing that shows.
    WatermarkDrawing drawing(
        library, drawn, [] { return true; }, [](const QString&) { return 0; });
    drawing.prepare(plan, inputs, now);
    // Drawing finishes before page 1 is rendered, so the picture shows every stamp.
    drawing.drawPlan(plan, pageCount, {});
    const QImage picture = library.RenderPageToImage(1, size, paper);
    library.RemoveDocument(document);
    return picture;
}

}  // namespace vellora
