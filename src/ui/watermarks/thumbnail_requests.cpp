/*
 * Queues the keys of painted rows and sends them to the preview service once the settle timer
 * fires, at most kAtWorker at a time. Each thumbnailReady answer is matched to its request by
 * generation. A key moves from waiting (m_waiting and m_waitingKeys) to sent (m_sent and
 * m_sentKeys), and leaves on its answer. A null picture puts the key in m_failed, where only
 * wantNow takes it out again.
 */
#include "ui/watermarks/thumbnail_requests.h"

#include "preview/preview_service.h"

namespace vellora::ui {

ThumbnailRequests::ThumbnailRequests(PreviewService& previews, QString imagesFolder,
                                     EntryOf entryOf, IsShown isShown, QObject* parent)
    : QObject(parent),
      m_previews(previews),
      m_imagesFolder(std::move(imagesFolder)),
      m_entryOf(std::move(entryOf)),
      m_isShown(std::move(isShown)) {
    // The service reports other requesters' results through the same signal; thumbnailReady drops
    // those by generation.
    connect(&m_previews, &PreviewService::thumbnailReady, this, &ThumbnailRequests::thumbnailReady);
    m_settle.setSingleShot(true);
    m_settle.setInterval(kSettleMs);
    connect(&m_settle, &QTimer::timeout, this, &ThumbnailRequests::sendWaiting);
}

void ThumbnailRequests::want(int key) {
    // A key already waiting, already at the worker or already failed is not queued twice.
    if (key < 0 || m_sentKeys.contains(key) || m_waitingKeys.contains(key) ||
        m_failed.contains(key))
        return;
    m_waiting.append(key);
    m_waitingKeys.insert(key);
    while (m_waiting.size() > kMostWaiting) m_waitingKeys.remove(m_waiting.takeFirst());
    // Restarting the timer means nothing is sent until 150 ms pass without a new painted row.
    m_settle.start();
}

void ThumbnailRequests::wantNow(int key) {
    // An edited entry may now succeed, so an earlier failure no longer blocks it. It skips both
    // the queue and the kAtWorker limit.
    m_failed.remove(key);
    if (key < 0 || m_sentKeys.contains(key)) return;
    if (m_waitingKeys.remove(key)) m_waiting.removeOne(key);
    send(key);
}

void ThumbnailRequests::send(int key) {
    const CWatermarkData* entry = m_entryOf(key);
    // An entry that has gone is not sent and leaves no trace in the sets.
    if (!entry) return;
    const quint64 generation = m_previews.requestThumbnails({*entry}, m_imagesFolder);
    // The path the entry had at this moment becomes the askedPath of arrived.
    m_sent.insert(generation, Asked{key, entry->WMThumPath});
    m_sentKeys.insert(key);
}

void ThumbnailRequests::sendWaiting() {
    // Fills the free places at the worker from the oldest waiting keys.
    while (m_sent.size() < kAtWorker && !m_waiting.isEmpty()) {
        const int key = m_waiting.takeFirst();
        m_waitingKeys.remove(key);
        // Scrolled away meanwhile: asked for again when it shows again.
        if (m_isShown(key)) send(key);
    }
}

void ThumbnailRequests::thumbnailReady(quint64 generation, int, const QString& path,
                                       const QImage& picture) {
    const auto found = m_sent.constFind(generation);
    if (found == m_sent.constEnd()) return;  // another's (an editor's)
    const Asked asked = *found;
    m_sent.erase(found);
    m_sentKeys.remove(asked.key);
    ++m_answered;
    if (picture.isNull()) m_failed.insert(asked.key);
    emit arrived(asked.key, asked.path, path, picture);
    // An answer frees a place at the worker. When no painted row is settling, the next waiting key
    // goes at once; otherwise the timer's timeout sends it.
    if (!m_settle.isActive()) sendWaiting();
}

}  // namespace vellora::ui
