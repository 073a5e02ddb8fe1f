/*
 * Front of the preview thread. Every request takes the next number from one counter shared by all
 * views and thumbnails, and posts to the worker. Preview requests also record that number as their
 * view's newest. Pictures come back through deliverPicture and are dropped unless their number is
 * still the view's newest.
 */
#include "preview/preview_service.h"

#include "preview/preview_worker.h"

namespace vellora {

PreviewService::PreviewService(QObject* parent)
    : QObject(parent), m_worker(std::make_unique<PreviewWorker>(*this)) {}

PreviewService::~PreviewService() {
    // The worker is reset first so its thread is joined while m_newest still exists; members alone
    // would destroy m_newest before m_worker.
    m_worker.reset();
}

quint64 PreviewService::requestDocumentPreview(int view, const DocumentPreviewRequest& request) {
    const quint64 generation = ++m_generation;
    // Recording the generation before posting means a picture of an older request can never pass
    // the check in deliverPicture.
    m_newest[view] = generation;
    m_worker->post(view, generation, request);
    return generation;
}

quint64 PreviewService::requestEditorPreview(int view, const CWatermarkData& entry,
                                             QSize pixelSize) {
    const quint64 generation = ++m_generation;
    m_newest[view] = generation;
    m_worker->post(view, generation, PreviewWorker::EditorRequest{entry, pixelSize});
    return generation;
}

void PreviewService::forgetDocuments() {
    m_worker->forgetDocuments();
}

quint64 PreviewService::requestThumbnails(const CWatermarkList& entries,
                                          const QString& imagesFolder) {
    const quint64 generation = ++m_generation;
    // Thumbnails leave m_newest alone, so none of their results is dropped.
    m_worker->postThumbnails(generation, entries, imagesFolder);
    return generation;
}

int PreviewService::picturesRendered() const {
    return m_worker->picturesRendered();
}

void PreviewService::deliverPicture(int view, quint64 generation, const QImage& picture) {
    // A newer request of the view is on its way; this picture is already out of date.
    if (m_newest.value(view) != generation) return;
    emit pictureReady(view, generation, picture);
}

}  // namespace vellora
