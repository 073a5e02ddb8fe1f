#pragma once

#include <QObject>

#include "documents/pdf_documents_data.h"

namespace vellora {
class PreviewService;
class WatermarkLibrary;
}  // namespace vellora

namespace vellora::ui {

class DocumentPreviewControl;

// Feeds the watermark pane's preview: the first page of the chosen document (or a blank page)
// with the library's ticked watermarks, rendered by the preview service and shown by `control`.
class WatermarkPreviewFeed : public QObject {
    Q_OBJECT
  public:
    WatermarkPreviewFeed(const WatermarkLibrary& library, const CPDFDocmentsList& documents,
                         PreviewService& previews, DocumentPreviewControl& control,
                         QObject* parent = nullptr);

    // The document whose first page the preview shows (-1: none).
    int document() const { return m_document; }
    void setDocument(int index);
    // The documents were removed from the list: pictures kept of their pages are of no more use.
    void forgetDocuments();
    // Asks for the picture again.
    void refresh();

  signals:
    void refreshRequested();

  private:
    const WatermarkLibrary& m_library;
    const CPDFDocmentsList& m_documents;
    PreviewService& m_previews;
    DocumentPreviewControl& m_control;
    int m_document = -1;
};

}  // namespace vellora::ui
