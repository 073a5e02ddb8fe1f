/*
 * Scales each picture onto a white page of kSize and keeps it as a pixmap in a QCache. The cache
 * owns the pixmaps and, past kCapacity entries, drops the least recently used one.
 */
#include "ui/watermarks/thumbnail_image_list.h"

#include <QPainter>

namespace vellora::ui {

void ThumbnailImageList::add(int key, const QImage& source) {
    if (source.isNull()) return;
    // The white fill shows through wherever the source is transparent. The source is stretched to
    // 90 x 127 whatever its own proportions.
    QImage picture(kSize, QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), kSize), source);
    painter.end();
    // The cache takes ownership; a second add under the same key replaces the older pixmap.
    m_pictures.insert(key, new QPixmap(QPixmap::fromImage(picture)));
}

QPixmap ThumbnailImageList::picture(int key) const {
    const QPixmap* found = m_pictures.object(key);
    // A copy of the pixmap, or a null one once the cache has dropped it.
    return found ? *found : QPixmap();
}

}  // namespace vellora::ui
