#include "ui/watermarks/thumbnail_requests.h"

#include "preview/preview_service.h"

namespace vellora::ui {

ThumbnailRequests::ThumbnailRequests(PreviewService& previews, QString imagesFolder,
                                     EntryOf entryOf, IsShown isShown, QObject* parent)
    : QObject(parent),
      previews_(previews),
      imagesFolder_(std::move(imagesFolder)),
      entryOf_(std::move(entryOf)),
      isShown_(std::move(isShown)) {
    connect(&previews_, &PreviewService::thumbnailReady, this, &ThumbnailRequests::thumbnailReady);
    settle_.setSingleShot(true);
    settle_.setInterval(kSettleMs);
    connect(&settle_, &QTimer::timeout, this, &ThumbnailRequests::sendWaiting);
}

void ThumbnailRequests::want(int key) {
    if (key < 0 || sentKeys_.contains(key) || waitingKeys_.contains(key) || failed_.contains(key))
        return;
    waiting_.append(key);
    waitingKeys_.insert(key);
    while (waiting_.size() > kMostWaiting) waitingKeys_.remove(waiting_.takeFirst());
    settle_.start();
}

void ThumbnailRequests::wantNow(int key) {
    failed_.remove(key);
    if (key < 0 || sentKeys_.contains(key)) return;
    if (waitingKeys_.remove(key)) waiting_.removeOne(key);
    send(key);
}

void ThumbnailRequests::send(int key) {
    const CWatermarkData* entry = entryOf_(key);
    if (!entry) return;
    const quint64 generation = previews_.requestThumbnails({*entry}, imagesFolder_);
    sent_.insert(generation, Asked{key, entry->WMThumPath});
    sentKeys_.insert(key);
}

void ThumbnailRequests::sendWaiting() {
    while (sent_.size() < kAtWorker && !waiting_.isEmpty()) {
        const int key = waiting_.takeFirst();
        waitingKeys_.remove(key);
        // Scrolled away meanwhile: asked for again when it shows again.
        if (isShown_(key)) send(key);
    }
}

void ThumbnailRequests::thumbnailReady(quint64 generation, int, const QString& path,
                                       const QImage& picture) {
    const auto found = sent_.constFind(generation);
    if (found == sent_.constEnd()) return;  // another's (an editor's)
    const Asked asked = *found;
    sent_.erase(found);
    sentKeys_.remove(asked.key);
    ++answered_;
    if (picture.isNull()) failed_.insert(asked.key);
    emit arrived(asked.key, asked.path, path, picture);
    if (!settle_.isActive()) sendWaiting();
}

}  // namespace vellora::ui
