/*
 * Builds a preview request from the chosen document, the library's ticked watermarks and its
 * settings, sized to the control, and hands it to the preview service; pictures the service
 * reports for the document preview view go straight to the control. setDocument and refresh always
 * send a new request, while forgetDocuments sends one only when a document was chosen.
 */
#include "ui/watermarks/watermark_preview_feed.h"

#include "library/watermark_library.h"
#include "preview/preview_service.h"
#include "ui/watermarks/document_preview_control.h"

namespace vellora::ui {

WatermarkPreviewFeed::WatermarkPreviewFeed(const WatermarkLibrary& library,
                                           const CPDFDocmentsList& documents,
                                           PreviewService& previews,
                                           DocumentPreviewControl& control, QObject* parent)
    : QObject(parent),
      m_library(library),
      m_documents(documents),
      m_previews(previews),
      m_control(control) {
    // The quint64 argument is not checked, so every picture for kDocumentPreviewView is shown, in
    // whatever order the pictures arrive.
    connect(&m_previews, &PreviewService::pictureReady, this,
            [this](int view, quint64, const QImage& picture) {
                if (view == kDocumentPreviewView) m_control.setPicture(picture);
            });
}

void WatermarkPreviewFeed::setDocument(int index) {
    // An index out of range, such as 5 in a list of 3, is stored as -1 rather than kept.
    m_document = index >= 0 && index < m_documents.size() ? index : -1;
    refresh();
}

void WatermarkPreviewFeed::forgetDocuments() {
    m_previews.forgetDocuments();
    // With no document chosen, no document page is shown, so dropping the service's pictures needs
    // no new request.
    if (m_document == -1) return;
    m_document = -1;
    refresh();
}

void WatermarkPreviewFeed::refresh() {
    DocumentPreviewRequest request;
    // The index is checked again because the list may have changed since setDocument; otherwise
    // kPreviewBlankPage is asked for.
    request.documentIndex =
        m_document >= 0 && m_document < m_documents.size() ? m_document : kPreviewBlankPage;
    if (request.documentIndex >= 0) request.document = m_documents[request.documentIndex];
    // Only the ticked ones are drawn: the others stay out of the request (and its copy).
    for (const CWatermarkData& entry : m_library.list())
        if (entry.WMOnCheck != 0) request.watermarks.append(entry);
    request.settings = m_library.settings();
    // As many pixels as the control shows, never fewer than the page's canvas.
    const QSize shown = m_control.pageArea().size() * m_control.devicePixelRatioF();
    // For example, a 400 x 300 page area at a ratio of 2 gives 800 x 600, and expandedTo then
    // takes the larger of that and kCanvasSize in each dimension.
    request.pixelSize = shown.expandedTo(DocumentPreviewControl::kCanvasSize);
    m_previews.requestDocumentPreview(kDocumentPreviewView, request);
    // Emitted once the request is handed over, not when its picture arrives.
    emit refreshRequested();
}

}  // namespace vellora::ui
