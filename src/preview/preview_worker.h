#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <thread>
#include <variant>

#include "model/watermark_data.h"
#include "preview/document_preview.h"

namespace vellora {

class PreviewService;

// The thread behind a PreviewService: it owns a PDF library and a cache of first pages, takes the
// waiting requests one at a time (previews before thumbnails, views in the order they first
// asked) and hands the results to the service's thread.
class PreviewWorker {
  public:
    struct EditorRequest {
        CWatermarkData entry;
        QSize pixelSize;
    };
    using Request = std::variant<DocumentPreviewRequest, EditorRequest>;

    explicit PreviewWorker(PreviewService& service);
    ~PreviewWorker();  // finishes the request under way, drops the rest
    PreviewWorker(const PreviewWorker&) = delete;
    PreviewWorker& operator=(const PreviewWorker&) = delete;

    // Replaces the view's waiting request, if any.
    void post(int view, quint64 generation, Request request);
    void postThumbnails(quint64 generation, const CWatermarkList& entries,
                        const QString& imagesFolder);
    void forgetDocuments();
    int picturesRendered() const { return m_rendered.load(); }

  private:
    struct Waiting {
        quint64 generation = 0;
        Request request;
    };
    struct ThumbnailJob {
        quint64 generation = 0;
        int index = 0;
        CWatermarkData entry;
        QString imagesFolder;
    };
    void run();

    PreviewService& m_service;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::map<int, Waiting> m_waiting;  // by view
    std::deque<int> m_order;           // views with a waiting request, oldest first
    std::deque<ThumbnailJob> m_thumbnails;
    bool m_forget = false;
    bool m_stop = false;
    std::atomic<int> m_rendered{0};
    std::thread m_thread;  // last: starts once everything above exists
};

}  // namespace vellora
