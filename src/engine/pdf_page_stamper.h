#pragma once

#include <QList>

#include <optional>

#include "model/watermark_records.h"

namespace vellora {

class PdfLibrary;
class StampContext;

// The source pages of a PDF-page watermark, captured once each into the working document and
// drawn from there on every use: use k shows source page arrRange[k mod K]. Nothing is appended
// to the document for good.
struct PreparedPdfPage {
    QList<int> captures;  // one per arrRange entry that is used
    int nextUse = 0;
};

// `uses` is the number of page entries that name the watermark. Nothing when the source
// cannot be loaded, names no page, or is not used; the working document stays selected.
// `whyNot`, when given, says why a watermark that is used cannot be prepared.
std::optional<PreparedPdfPage> preparePdfPageWatermark(PdfLibrary& library, const SPDFWM& record,
                                                       int uses, QString* whyNot = nullptr);

void stampPdfPageWatermark(StampContext& context, const SPDFWM& record, PreparedPdfPage& prepared,
                           int page);

}  // namespace vellora
