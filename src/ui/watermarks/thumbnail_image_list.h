#pragma once

#include <QImage>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace vellora::ui {

// The watermark pane's thumbnails, 90 x 127 pixels each: a thumbnail file is scaled onto a white
// picture of that size and kept under an index (an entry's ThumbIndex). Pictures stay for the
// life of the pane; an index is never reused.
class ThumbnailImageList {
  public:
    static constexpr QSize kSize{90, 127};

    // Loads the file and returns its index, or -1 when it cannot be read as a picture.
    int add(const QString& path);
    // Adds a picture; -1 for a null one.
    int add(const QImage& source);
    // The picture under the index; a null pixmap for -1 or an index never given.
    QPixmap picture(int index) const;
    int size() const { return int(pictures_.size()); }

  private:
    QList<QPixmap> pictures_;
};

}  // namespace vellora::ui
