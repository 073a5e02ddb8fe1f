#pragma once

#include <QDateTime>
#include <QImage>
#include <QSize>

#include "documents/pdf_documents_data.h"
#include "model/settings_record.h"
#include "model/watermark_data.h"

namespace vellora {

class FirstPageCache;
class PdfLibrary;

// What a request's document index names besides a listed document (0 and above).
inline constexpr int kPreviewNothing = -2;
inline constexpr int kPreviewBlankPage = -1;  // a blank A4 page

// What the document preview shows.
struct DocumentPreviewRequest {
    int documentIndex = kPreviewNothing;  // or kPreviewBlankPage, or a listed document
    CPDFDocmentsData document;            // the listed document (path, password, page count...)
    CWatermarkList watermarks;            // the whole library; ticked entries are drawn
    SSetting settings;                    // global page selection and page scaling
    QSize pixelSize;                      // the size of the picture wanted (aspect kept)
    double dpi = 0;                       // above 0: the page's own size at this resolution instead
};

// Page 1 of the document with its password, scaled as the run scales pages, with every ticked
// watermark drawn on it as the batch run stamps it, whatever pages the global and the watermarks'
// own selections name (the macros expanded for page 1, `now` for dates and times; invalid: the
// current time), rendered in memory with the page's proportions. kPreviewBlankPage, or a document
// that cannot be opened or rendered, gives a blank A4 page with every ticked watermark on it,
// document and page-number macros as typed. kPreviewNothing gives a null picture.
QImage renderDocumentPreview(PdfLibrary& library, const DocumentPreviewRequest& request,
                             FirstPageCache& cache, const QDateTime& now = {});

}  // namespace vellora
