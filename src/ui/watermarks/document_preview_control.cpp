/*
 * Keeps one picture and paints it into the largest rectangle of the canvas's proportions, centred
 * across the top of the control. Height-for-width lets a layout keep that shape. setPicture and
 * clearPicture only store the image and schedule a repaint.
 */
#include "ui/watermarks/document_preview_control.h"

#include <QPainter>

#include "preview/preview_page.h"

namespace vellora::ui {

DocumentPreviewControl::DocumentPreviewControl(QWidget* parent) : QFrame(parent) {
    setAccessibleName(tr("Preview"));
    // Half the canvas is 143 x 204, the smallest size layouts may give the control.
    setMinimumSize(kCanvasSize / 2);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    // Tells layouts that the height follows the width, through heightForWidth below.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void DocumentPreviewControl::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void DocumentPreviewControl::clearPicture() {
    m_picture = QImage();
    update();
}

QSize DocumentPreviewControl::sizeHint() const {
    return kCanvasSize;
}

int DocumentPreviewControl::heightForWidth(int width) const {
    // The product comes before the division so that little is lost to integer rounding: a width of
    // 572 gives 572 * 408 / 286 = 816.
    return width * kCanvasSize.height() / kCanvasSize.width();
}

QRect DocumentPreviewControl::pageArea() const {
    // The largest rectangle of the canvas's shape that the control holds, at the top.
    const QSize size = fittedPictureSize(kCanvasSize.width(), kCanvasSize.height(), rect().size());
    // Centred across the width and set at the top edge.
    return QRect(QPoint((width() - size.width()) / 2, 0), size);
}

void DocumentPreviewControl::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect area = pageArea();
    if (m_picture.isNull()) {
        // With no picture the page area is still drawn, as a plain white page.
        painter.fillRect(area, Qt::white);
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(area, m_picture);
    }
    painter.setPen(Qt::black);
    // A one-pixel pen draws a rectangle one pixel wider and higher than it is; the adjustment
    // keeps the frame inside the page area.
    painter.drawRect(area.adjusted(0, 0, -1, -1));
}

}  // namespace vellora::ui
