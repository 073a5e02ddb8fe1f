#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

#include <memory>

#include "model/watermark_data.h"
#include "preview/document_preview.h"

namespace vellora {

class PreviewWorker;

// The views the window asks previews for: its document preview, and one per editor opened, from
// kFirstEditorView on, so that a closing editor's late picture never reaches the next one.
inline constexpr int kDocumentPreviewView = 100;
inline constexpr int kFirstEditorView = 1001;

// Makes previews and thumbnails on a worker thread with a PDF library of its own, so that the
// interface thread never waits for PDF work. Each request returns a generation number. A request
// replaces the request of the same view that is still waiting, so a slider dragged across a
// hundred values renders a handful of pictures; only the picture of a view's newest request is
// delivered, by queued signal to the thread the service lives in.
class PreviewService : public QObject {
    Q_OBJECT
  public:
    explicit PreviewService(QObject* parent = nullptr);
    ~PreviewService() override;  // stops the worker cleanly

    // Requests replace any request of the same view still waiting; each returns its generation.
    quint64 requestDocumentPreview(int view, const DocumentPreviewRequest& request);
    quint64 requestEditorPreview(int view, const CWatermarkData& entry, QSize pixelSize);
    // Forget cached pages of documents (e.g. after the list was cleared or a file changed).
    void forgetDocuments();
    // Brings the entries' thumbnail files about as EnsureThumbnail does, one after the other
    // behind the previews; each entry's result arrives by thumbnailReady with its index in
    // `entries`. Thumbnail requests do not replace each other.
    quint64 requestThumbnails(const CWatermarkList& entries, const QString& imagesFolder);
    // Previews rendered so far, delivered or not (for checks and measurements).
    int picturesRendered() const;

  signals:
    // Only the newest request of a view is delivered; a null picture means "nothing to show".
    void pictureReady(int view, quint64 generation, const QImage& picture);
    // The entry's thumbnail path (empty when none could be made) and its picture.
    void thumbnailReady(quint64 generation, int index, const QString& thumbnailPath,
                        const QImage& picture);

  private:
    friend class PreviewWorker;
    void deliverPicture(int view, quint64 generation, const QImage& picture);

    std::unique_ptr<PreviewWorker> m_worker;
    QHash<int, quint64> m_newest;  // the newest generation requested per view
    quint64 m_generation = 0;
};

}  // namespace vellora
