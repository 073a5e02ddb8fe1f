#include "ui/watermarks/watermark_thumbnail_feed.h"

#include <QListView>

#include "library/watermark_library.h"
#include "ui/watermarks/thumbnail_requests.h"
#include "ui/watermarks/watermark_list_model.h"

namespace vellora::ui {

WatermarkThumbnailFeed::WatermarkThumbnailFeed(WatermarkLibrary& library, WatermarkListModel& model,
                                               PreviewService& previews, QObject* parent)
    : QObject(parent), library_(library), model_(model) {
    requests_ = new ThumbnailRequests(
        previews, library_.folder().imagesFolder(),
        [this](int key) {
            const int row = library_.rowOfKey(key);
            return row >= 0 ? &library_.at(row) : nullptr;
        },
        [this](int key) { return isShown(key); }, this);
    connect(requests_, &ThumbnailRequests::arrived, this, &WatermarkThumbnailFeed::arrived);
}

QPixmap WatermarkThumbnailFeed::pictureFor(const QModelIndex& index) {
    if (!index.isValid() || index.row() >= library_.size()) return {};
    const int key = library_.at(index.row()).ThumbIndex;
    const QPixmap picture = model_.thumbnails().picture(key);
    if (picture.isNull()) requests_->want(key);
    return picture;
}

void WatermarkThumbnailFeed::wantNow(int row) {
    requests_->wantNow(library_.at(row).ThumbIndex);
}

int WatermarkThumbnailFeed::answered() const {
    return requests_->answered();
}

bool WatermarkThumbnailFeed::isShown(int key) const {
    const int row = library_.rowOfKey(key);
    if (row < 0 || !view_ || !view_->isVisible()) return false;
    const QRect shown = view_->viewport()->rect();
    return view_->visualRect(model_.index(row, 0)).intersects(shown);
}

void WatermarkThumbnailFeed::arrived(int key, const QString& askedPath, const QString& path,
                                     const QImage& picture) {
    const int row = library_.thumbnailMade(key, askedPath, path);
    if (row < 0) return;
    model_.thumbnails().add(key, picture);
    model_.rowChanged(row);
}

}  // namespace vellora::ui
