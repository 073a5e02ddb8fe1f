#pragma once

#include <QCache>
#include <QImage>
#include <QPixmap>
#include <QSize>

namespace vellora::ui {

// The watermark pane's thumbnails, 90 x 127 pixels each, under their entries' keys (ThumbIndex).
// Only the pictures of the rows seen last are kept: a library may hold far more watermarks than
// memory holds pictures, and a picture that went is read again from its file when its row shows.
class ThumbnailImageList {
  public:
    static constexpr QSize kSize{90, 127};
    // Pictures kept: the rows of several screens.
    static constexpr int kCapacity = 400;

    // Keeps the picture scaled onto a white picture of kSize; a null picture keeps nothing.
    void add(int key, const QImage& source);
    void remove(int key) { m_pictures.remove(key); }
    // The picture under the key; a null pixmap when there is none (any more).
    QPixmap picture(int key) const;
    // Pictures held now.
    int size() const { return int(m_pictures.size()); }

  private:
    QCache<int, QPixmap> m_pictures{kCapacity};
};

}  // namespace vellora::ui
