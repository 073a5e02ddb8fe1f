#include "ui/watermarks/thumbnail_image_list.h"

#include <QImage>
#include <QPainter>

#include "pdflib/picture_reading.h"

namespace vellora::ui {

int ThumbnailImageList::add(const QString& path) {
    if (path.isEmpty()) return -1;
    // A path from a list file may name a FIFO or a device: only a regular file is read.
    QString why;
    return add(readPictureFile(path, why));
}

int ThumbnailImageList::add(const QImage& source) {
    if (source.isNull()) return -1;
    QImage picture(kSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), kSize), source);
    painter.end();
    pictures_.append(QPixmap::fromImage(picture));
    return int(pictures_.size()) - 1;
}

QPixmap ThumbnailImageList::picture(int index) const {
    return index >= 0 && index < pictures_.size() ? pictures_[index] : QPixmap();
}

}  // namespace vellora::ui
