/*
 * Runs the worker thread that serves a PreviewService. Preview requests wait in a map by view with
 * a queue of view order, thumbnails in a queue of their own, and forget and stop as flags, all
 * under one mutex and woken by one condition variable. Each loop turn handles stop, then forget,
 * then one waiting preview, then one thumbnail, and releases the lock while rendering so posting
 * never waits for PDF work. Results go back as queued calls on the service object.
 */
#include "preview/preview_worker.h"

#include <QMetaObject>

#include "pdflib/pdf_library.h"
#include "preview/first_page_cache.h"
#include "preview/preview_service.h"
#include "preview/thumbnails.h"
#include "preview/watermark_on_blank_page.h"

namespace vellora {

PreviewWorker::PreviewWorker(PreviewService& service)
    : m_service(service), m_thread([this] { run(); }) {}

PreviewWorker::~PreviewWorker() {
    {
        std::lock_guard lock(m_mutex);
        // The flag is set under the lock so the waiting thread cannot miss it; join then waits for
        // the render under way.
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void PreviewWorker::post(int view, quint64 generation, Request request) {
    {
        std::lock_guard lock(m_mutex);
        // Replacing keeps the view's place in the order; only a new view is appended. View 100
        // posting generations 3 and 5 before the worker wakes leaves one entry with 5 and an order
        // of [100].
        auto [it, added] =
            m_waiting.insert_or_assign(view, Waiting{generation, std::move(request)});
        if (added) m_order.push_back(view);
    }
    m_wake.notify_one();
}

void PreviewWorker::postThumbnails(quint64 generation, const CWatermarkList& entries,
                                   const QString& imagesFolder) {
    {
        std::lock_guard lock(m_mutex);
        for (int i = 0; i < entries.size(); ++i) {
            // Each entry is its own job, with its index in `entries`, so a preview posted
            // meanwhile runs before the remaining thumbnails.
            m_thumbnails.push_back(ThumbnailJob{generation, i, entries.at(i), imagesFolder});
        }
    }
    m_wake.notify_one();
}

void PreviewWorker::forgetDocuments() {
    {
        std::lock_guard lock(m_mutex);
        m_forget = true;
    }
    m_wake.notify_one();
}

void PreviewWorker::run() {
    // The library and cache are created and used only on this thread.
    PdfLibrary library;
    FirstPageCache cache;
    PreviewService* service = &m_service;
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] {
            return m_stop || m_forget || !m_order.empty() || !m_thumbnails.empty();
        });
        // Stop wins over any work still waiting, which is then dropped.
        if (m_stop) return;
        if (m_forget) {
            m_forget = false;
            lock.unlock();
            // The cache is cleared outside the lock, as only this thread touches it.
            cache.clear();
            continue;
        }
        if (!m_order.empty()) {
            const int view = m_order.front();
            m_order.pop_front();
            // A view in m_order always has a map entry: post adds both and only this step removes
            // them.
            Waiting job = std::move(m_waiting.at(view));
            m_waiting.erase(view);
            lock.unlock();
            QImage picture;
            if (const auto* document = std::get_if<DocumentPreviewRequest>(&job.request)) {
                picture = renderDocumentPreview(library, *document, cache);
            } else {
                const auto& editor = std::get<EditorRequest>(job.request);
                picture = renderEditorPreview(library, editor.entry, editor.pixelSize);
            }
            // Counted whether or not the service later delivers the picture.
            ++m_rendered;
            // The picture is captured by value and delivered on the service's thread.
            QMetaObject::invokeMethod(
                service,
                [service, view, generation = job.generation, picture] {
                    service->deliverPicture(view, generation, picture);
                },
                Qt::QueuedConnection);
            continue;
        }
        ThumbnailJob job = std::move(m_thumbnails.front());
        m_thumbnails.pop_front();
        lock.unlock();
        // A thumbnail is taken only when no preview waits, one per loop turn.
        const QImage picture = EnsureThumbnail(library, job.entry, job.imagesFolder);
        QMetaObject::invokeMethod(
            service,
            [service, job, picture] {
                emit service->thumbnailReady(job.generation, job.index, job.entry.WMThumPath,
                                             picture);
            },
            Qt::QueuedConnection);
    }
}

}  // namespace vellora
