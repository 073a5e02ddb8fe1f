/*
 * Stamps one watermark on a fresh blank page through the batch run's stamping code and renders it
 * with a frame. The paper colour comes from the record's own drawsWhite test.
 */
#include "preview/watermark_on_blank_page.h"

#include <QPainter>

#include "pdflib/pdf_library.h"
#include "preview/preview_page.h"

namespace vellora {

QColor editorPaperFor(const CWatermarkData& entry) {
    const bool white = std::visit(
        [](const auto& r) {
            // Record types outside the kind list have no drawsWhite and never count as white.
            if constexpr (kIsKindRecord<decltype(r)>)
                return ModelKind<std::decay_t<decltype(r)>>::drawsWhite(r);
            else
                return false;
        },
        entry.record);
    return white ? kEditorPaperForWhite : kEditorPaper;
}

QImage renderEditorPage(PdfLibrary& library, const CWatermarkData& entry, const QSize& size,
                        const QDateTime& now) {
    if (size.isEmpty()) return {};
    CWatermarkList one{entry};
    // The copy is ticked so everyTickedWatermark picks it whatever the entry's own tick.
    one.first().WMOnCheck = 1;
    TextMacroInputs inputs;
    inputs.withoutDocument = true;
    library.NewDocument(kBlankPageWidth, kBlankPageHeight);
    QImage picture = stampAndRenderPage(library, one, {everyTickedWatermark(one)}, 1, inputs,
                                        now.isValid() ? now : QDateTime::currentDateTime(), size,
                                        editorPaperFor(entry));
    if (picture.isNull()) return {};
    QPainter painter(&picture);
    painter.setPen(kEditorPageFrame);
    // Shrinks the rectangle by one pixel so the right and bottom frame lines fall inside the
    // picture.
    painter.drawRect(picture.rect().adjusted(0, 0, -1, -1));
    painter.end();
    return picture;
}

QImage renderEditorPreview(PdfLibrary& library, const CWatermarkData& entry, const QSize& pixelSize,
                           const QDateTime& now) {
    return renderEditorPage(library, entry,
                            fittedPictureSize(kBlankPageWidth, kBlankPageHeight, pixelSize), now);
}

}  // namespace vellora
