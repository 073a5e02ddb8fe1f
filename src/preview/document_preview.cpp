/*
 * Renders the document preview picture on whichever thread calls it. renderDocumentPreview chooses
 * by the request's index between a listed document's page 1 and a blank A4 page. Each path puts a
 * one-page document into the library, works out the picture size and passes it to
 * stampAndRenderPage, which stamps, renders and removes that document. A listed document that
 * gives no picture falls back to the blank page.
 */
#include "preview/document_preview.h"

#include <cmath>

#include "engine/page_scaling.h"
#include "pdflib/pdf_library.h"
#include "preview/first_page_cache.h"
#include "preview/preview_page.h"

namespace vellora {

namespace {

QSize pictureSize(const PdfLibrary& library, const DocumentPreviewRequest& request) {
    const double width = library.PageWidth(), height = library.PageHeight();
    if (request.dpi > 0) {
        const auto pixels = [&](double points) {
            // Points are 1/72 inch, so a 595 pt wide page at 150 dpi gives lround(595 * 150 / 72)
            // = lround(1239.58) = 1240 pixels; anything rounding below 1 becomes 1.
            return static_cast<int>(std::max(1L, std::lround(points * request.dpi / 72)));
        };
        return QSize(pixels(width), pixels(height));
    }
    return fittedPictureSize(width, height, request.pixelSize);
}

QImage renderDocumentPage(PdfLibrary& library, const DocumentPreviewRequest& request,
                          FirstPageCache& cache, const QDateTime& now) {
    const CPDFDocmentsData& document = request.document;
    // A document with FileIsLock 0 yields a null picture here, so the caller shows the blank page
    // instead.
    if (document.FileIsLock == 0) return {};  // the run refuses it too
    // The marker value stands for no password and is passed as an empty one.
    const QString password =
        document.FilePassword == kLockedPasswordMarker ? QString() : document.FilePassword;
    int pageCount = 0;
    // On success page 1 is the selected one-page document and pageCount holds the file's full
    // count, so page-number macros see the real total.
    if (!cache.load(library, document.FilePath, password, pageCount)) return {};

    const SSetting& s = request.settings;
    // Scaling comes before sizing, so the picture takes the scaled page's proportions.
    if (scalesPages(s)) scalePage(library, 1, s.SetGlPageSc, s.SetGlPos);
    const TextMacroInputs inputs{library.GetInformation(1), library.GetInformation(2),
                                 library.GetInformation(3), library.GetInformation(4),
                                 document.FileName};
    const QSize size = pictureSize(library, request);
    // stampAndRenderPage, which would remove the loaded document, is skipped here, so it is
    // removed now.
    if (size.isEmpty()) {
        library.RemoveDocument(library.SelectedDocument());
        return {};
    }
    return stampAndRenderPage(library, request.watermarks,
                              {everyTickedWatermark(request.watermarks)}, pageCount, inputs, now,
                              size, Qt::white);
}

QImage renderBlankPage(PdfLibrary& library, const DocumentPreviewRequest& request,
                       const QDateTime& now) {
    library.NewDocument(kBlankPageWidth, kBlankPageHeight);
    const QSize size = pictureSize(library, request);
    if (size.isEmpty()) {
        library.RemoveDocument(library.SelectedDocument());
        return {};
    }
    TextMacroInputs inputs;
    // Document and page-number macros stay as typed on the blank page.
    inputs.withoutDocument = true;
    return stampAndRenderPage(library, request.watermarks,
                              {everyTickedWatermark(request.watermarks)}, 1, inputs, now, size,
                              Qt::white);
}

}  // namespace

QImage renderDocumentPreview(PdfLibrary& library, const DocumentPreviewRequest& request,
                             FirstPageCache& cache, const QDateTime& now) {
    // Any index below kPreviewBlankPage gives a null picture.
    if (request.documentIndex < kPreviewBlankPage) return {};  // nothing to show
    // One moment is fixed for both attempts, so the fallback page shows the same dates and times.
    const QDateTime when = now.isValid() ? now : QDateTime::currentDateTime();
    if (request.documentIndex >= 0) {
        const QImage page = renderDocumentPage(library, request, cache, when);
        if (!page.isNull()) return page;
    }
    return renderBlankPage(library, request, when);
}

}  // namespace vellora
