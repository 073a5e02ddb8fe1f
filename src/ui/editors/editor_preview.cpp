/*
 * Draws the editor's preview: the blank page shape fitted into the widget between margins, with a
 * translucent shadow offset below and to the right, a paper fill, the watermark picture scaled
 * over it and a frame. pageArea is the shared geometry: paintEvent draws into it, and pictureSize
 * turns it into device pixels. A caller that answers resized() with a picture of pictureSize()
 * therefore gets one that fills the page at full resolution.
 */
#include "ui/editors/editor_preview.h"

#include <QPainter>
#include <QResizeEvent>

#include "preview/preview_page.h"
#include "preview/watermark_on_blank_page.h"

namespace vellora::ui {

namespace {

// Room around the page for its shadow.
constexpr int kShadow = 6;
constexpr int kMargin = 10;
constexpr int kPreferredPageWidth = 240;

QSize blankPageIn(const QSize& box) {
    return fittedPictureSize(kBlankPageWidth, kBlankPageHeight, box);
}

}  // namespace

EditorPreview::EditorPreview(QWidget* parent) : QWidget(parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    setAccessibleName(tr("Preview"));
    // Half the preferred size is the smallest the preview may be squeezed to.
    setMinimumSize(sizeHint() / 2);
}

QSize EditorPreview::sizeHint() const {
    const QSize page = blankPageIn({kPreferredPageWidth, QWIDGETSIZE_MAX});
    return page + QSize(2 * kMargin + kShadow, 2 * kMargin + kShadow);
}

QRect EditorPreview::pageArea() const {
    // The shadow needs room only on the right and at the bottom, so only those sides lose kShadow
    // as well as the margin.
    const QRect room = rect().adjusted(kMargin, kMargin, -kMargin - kShadow, -kMargin - kShadow);
    const QSize page = blankPageIn(room.size());
    // The fitted page is centred across the room and held to its top.
    return {QPoint(room.left() + (room.width() - page.width()) / 2, room.top()), page};
}

QSize EditorPreview::pictureSize() const {
    return (QSizeF(pageArea().size()) * devicePixelRatioF()).toSize();
}

void EditorPreview::setPicture(const QImage& picture) {
    m_picture = picture;
    update();
}

void EditorPreview::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    emit resized();
}

void EditorPreview::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect page = pageArea();
    painter.fillRect(page.translated(kShadow, kShadow), QColor(0x5F, 0x6B, 0x7A, 90));
    painter.fillRect(page, kEditorPaper);
    if (!m_picture.isNull()) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(page, m_picture);
    }
    painter.setPen(kEditorPageFrame);
    painter.drawRect(page.adjusted(0, 0, -1, -1));
}

}  // namespace vellora::ui
