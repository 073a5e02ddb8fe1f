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
      library_(library),
      documents_(documents),
      previews_(previews),
      control_(control) {
    connect(&previews_, &PreviewService::pictureReady, this,
            [this](int view, quint64, const QImage& picture) {
                if (view == kDocumentPreviewView) control_.setPicture(picture);
            });
}

void WatermarkPreviewFeed::setDocument(int index) {
    document_ = index >= 0 && index < documents_.size() ? index : -1;
    refresh();
}

void WatermarkPreviewFeed::forgetDocuments() {
    previews_.forgetDocuments();
    if (document_ == -1) return;
    document_ = -1;
    refresh();
}

void WatermarkPreviewFeed::refresh() {
    DocumentPreviewRequest request;
    request.documentIndex = document_ >= 0 && document_ < documents_.size() ? document_ : kPreviewBlankPage;
    if (request.documentIndex >= 0) request.document = documents_[request.documentIndex];
    // Only the ticked ones are drawn: the others stay out of the request (and its copy).
    for (const CWatermarkData& entry : library_.list())
        if (entry.WMOnCheck != 0) request.watermarks.append(entry);
    request.settings = library_.settings();
    // As many pixels as the control shows, never fewer than the page's canvas.
    const QSize shown = control_.pageArea().size() * control_.devicePixelRatioF();
    request.pixelSize = shown.expandedTo(DocumentPreviewControl::kCanvasSize);
    previews_.requestDocumentPreview(kDocumentPreviewView, request);
    emit refreshRequested();
}

}  // namespace vellora::ui
