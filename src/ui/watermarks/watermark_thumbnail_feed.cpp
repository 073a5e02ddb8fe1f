/*
 * Fetches watermark thumbnails on demand: painting a row calls pictureFor, which returns the
 * model's cached picture and asks ThumbnailRequests for one when none is cached. Requests are
 * keyed by an entry's ThumbIndex, and the requests object gets callbacks that map a key to its
 * library entry and tell whether the key's row is visible. When a picture arrives, the library
 * takes its path, the model's cache takes the image and the row is repainted.
 */
#include "ui/watermarks/watermark_thumbnail_feed.h"

#include <QListView>

#include "library/watermark_library.h"
#include "ui/watermarks/thumbnail_requests.h"
#include "ui/watermarks/watermark_list_model.h"

namespace vellora::ui {

WatermarkThumbnailFeed::WatermarkThumbnailFeed(WatermarkLibrary& library, WatermarkListModel& model,
                                               PreviewService& previews, QObject* parent)
    : QObject(parent), m_library(library), m_model(model) {
    m_requests = new ThumbnailRequests(
        previews, m_library.folder().imagesFolder(),
        [this](int key) {
            const int row = m_library.rowOfKey(key);
            // A key no longer in the library yields nullptr rather than an entry.
            return row >= 0 ? &m_library.at(row) : nullptr;
        },
        [this](int key) { return isShown(key); }, this);
    connect(m_requests, &ThumbnailRequests::arrived, this, &WatermarkThumbnailFeed::arrived);
}

QPixmap WatermarkThumbnailFeed::pictureFor(const QModelIndex& index) {
    // A row past the library's end returns a null pixmap without asking for anything.
    if (!index.isValid() || index.row() >= m_library.size()) return {};
    const int key = m_library.at(index.row()).ThumbIndex;
    const QPixmap picture = m_model.thumbnails().picture(key);
    // want is called on every paint that finds no picture.
    if (picture.isNull()) m_requests->want(key);
    return picture;
}

void WatermarkThumbnailFeed::wantNow(int row) {
    // There is no bounds check here, so row must be a valid library row.
    m_requests->wantNow(m_library.at(row).ThumbIndex);
}

int WatermarkThumbnailFeed::answered() const {
    return m_requests->answered();
}

bool WatermarkThumbnailFeed::isShown(int key) const {
    const int row = m_library.rowOfKey(key);
    // No view set, or a hidden view, means no key counts as shown.
    if (row < 0 || !m_view || !m_view->isVisible()) return false;
    const QRect shown = m_view->viewport()->rect();
    return m_view->visualRect(m_model.index(row, 0)).intersects(shown);
}

void WatermarkThumbnailFeed::arrived(int key, const QString& askedPath, const QString& path,
                                     const QImage& picture) {
    const int row = m_library.thumbnailMade(key, askedPath, path);
    // A negative row means the library did not take the answer, so the picture is dropped.
    if (row < 0) return;
    m_model.thumbnails().add(key, picture);
    m_model.rowChanged(row);
}

}  // namespace vellora::ui
