#pragma once

#include <QColor>
#include <QDateTime>
#include <QImage>
#include <QSize>

#include "model/watermark_data.h"

namespace vellora {

class PdfLibrary;

// The editor's page: white, as the paper the run stamps on, so that light colours (the default
// shadow's among them) show as they will on paper.
inline const QColor kEditorPaper(255, 255, 255);
// The page for a watermark drawn in white, which would not show at all on white paper.
inline const QColor kEditorPaperForWhite(222, 222, 222);

// The paper the editor shows the watermark on: kEditorPaperForWhite when its text, line or fill
// is white, kEditorPaper otherwise.
QColor editorPaperFor(const CWatermarkData& entry);
// The frame around the editor's page.
inline const QColor kEditorPageFrame(125, 125, 125);

// The watermark under edit stamped by the batch run's code on a blank A4 portrait page, whatever
// its page selection and tick mark, rendered with the page's proportions into `pixelSize`. The
// document macros and page numbers show as typed; dates and times are those of `now` (invalid:
// the current time). Null when the record cannot be drawn at all.
QImage renderEditorPreview(PdfLibrary& library, const CWatermarkData& entry, const QSize& pixelSize,
                           const QDateTime& now = {});

// The same page stretched to exactly `size` pixels (thumbnails).
QImage renderEditorPage(PdfLibrary& library, const CWatermarkData& entry, const QSize& size,
                        const QDateTime& now = {});

}  // namespace vellora
