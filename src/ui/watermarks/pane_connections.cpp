/*
 * Wires the document pane's signals to the watermark pane's slots. Qt drops these connections when
 * either pane is destroyed.
 */
#include "ui/watermarks/pane_connections.h"

#include "ui/documents/document_list_pane.h"
#include "ui/watermarks/watermark_list_pane.h"

namespace vellora::ui {

void connectPanes(DocumentListPane& documents, WatermarkListPane& watermarks) {
    QObject::connect(&documents, &DocumentListPane::previewDocumentChanged, &watermarks,
                     &WatermarkListPane::setPreviewDocument);
    QObject::connect(&documents, &DocumentListPane::documentsCleared, &watermarks,
                     &WatermarkListPane::forgetDocuments);
    // The signal reports only later changes, so the document current now is handed over once here.
    watermarks.setPreviewDocument(documents.currentDocument());
}

}  // namespace vellora::ui
