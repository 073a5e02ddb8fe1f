/*
 * Draws rows in two styles and handles their clicks. The List style only adds the kind's 16-pixel
 * icon to column 0 in initStyleOption; painting, sizing and clicks are otherwise left to
 * QStyledItemDelegate. The Thumbnails style lays out each cell with thumbnailLayout: the picture
 * centred at the top, the tick box and two lines of text below it. paintThumbnail, tickBoxRect and
 * sizeHint all use that layout, so what is drawn and where clicks land agree. editorEvent toggles
 * the check state through the model's setData.
 */
#include "ui/watermarks/watermark_item_delegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>

#include "ui/watermarks/thumbnail_image_list.h"
#include "ui/watermarks/watermark_list_model.h"

namespace vellora::ui {

namespace {

// The gap above the picture, between the picture and the tick-box row, and below the text.
constexpr int kMargin = 4;
const QColor kSlate(0x5F, 0x6B, 0x7A);

// With no view, the application's style supplies the metrics and the drawing.
QStyle* styleOf(const QWidget* view) {
    return view ? view->style() : QApplication::style();
}

}  // namespace

WatermarkItemDelegate::WatermarkItemDelegate(Style style, QObject* parent)
    : QStyledItemDelegate(parent), m_style(style) {}

void WatermarkItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                            const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    // Only the List style's first column gets the kind icon; the Thumbnails style draws its own
    // picture.
    if (m_style != Style::List || index.column() != 0) return;
    option->icon = WatermarkListModel::kindIcon(index.data(WatermarkListModel::KindRole).toInt());
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(16, 16);
}

WatermarkItemDelegate::ThumbnailLayout WatermarkItemDelegate::thumbnailLayout(
    const QStyleOptionViewItem& option, const QWidget* view) const {
    const QRect cell = option.rect;
    const QSize picture = ThumbnailImageList::kSize;
    ThumbnailLayout layout;
    // For a 116-pixel cell the picture starts 13 pixels in, (116 - 90) / 2, and kMargin below the
    // cell's top.
    layout.picture = QRect(cell.left() + (cell.width() - picture.width()) / 2, cell.top() + kMargin,
                           picture.width(), picture.height());
    QStyle* style = styleOf(view);
    // The style's indicator size, so that the box matches the platform's check boxes.
    const QSize box(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, view),
                    style->pixelMetric(QStyle::PM_IndicatorHeight, &option, view));
    const int line = option.fontMetrics.height();
    // The first pixel below the picture, plus the margin. With the cell at y 0 the picture spans 4
    // to 130, so the row starts at 135.
    const int rowTop = layout.picture.bottom() + 1 + kMargin;
    // The box sits 3 pixels in from the cell's left edge, centred on the first text line.
    layout.tickBox = QRect(QPoint(cell.left() + 3, rowTop + (line - box.height()) / 2), box);
    // The text starts 4 pixels right of the box and ends 3 pixels before the cell's right edge. It
    // is two lines high.
    layout.text = QRect(layout.tickBox.right() + 1 + 4, rowTop,
                        cell.right() - 3 - layout.tickBox.right() - 4, 2 * line);
    return layout;
}

QRect WatermarkItemDelegate::tickBoxRect(const QStyleOptionViewItem& viewOption,
                                         const QModelIndex& index, const QWidget* view) const {
    // A copy, filled by initStyleOption so that the check state and text are there, while the
    // view's option stays as it was.
    QStyleOptionViewItem option = viewOption;
    initStyleOption(&option, index);
    if (m_style == Style::Thumbnails) return thumbnailLayout(option, view).tickBox;
    // In the List style the style itself places the check indicator inside the row.
    return styleOf(view)->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
}

QSize WatermarkItemDelegate::sizeHint(const QStyleOptionViewItem& option,
                                      const QModelIndex& index) const {
    if (m_style != Style::Thumbnails) return QStyledItemDelegate::sizeHint(option, index);
    // A width of 90 + 8 + 18 = 116. A height of the picture, three margins and two text lines:
    // with a 16-pixel line, 127 + 12 + 32 = 171.
    return QSize(
        ThumbnailImageList::kSize.width() + 2 * kMargin + 18,
        ThumbnailImageList::kSize.height() + 3 * kMargin + 2 * option.fontMetrics.height());
}

void WatermarkItemDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                                  const QModelIndex& index) const {
    if (m_style == Style::Thumbnails) {
        paintThumbnail(painter, option, index);
        return;
    }
    QStyledItemDelegate::paint(painter, option, index);
}

void WatermarkItemDelegate::paintThumbnail(QPainter* painter,
                                           const QStyleOptionViewItem& viewOption,
                                           const QModelIndex& index) const {
    QStyleOptionViewItem option = viewOption;
    initStyleOption(&option, index);
    const QWidget* view = option.widget;
    QStyle* style = styleOf(view);
    const ThumbnailLayout layout = thumbnailLayout(option, view);
    const bool selected = option.state & QStyle::State_Selected;
    // Selection colours follow whether the window is active.
    const QPalette::ColorGroup group =
        option.state & QStyle::State_Active ? QPalette::Active : QPalette::Inactive;

    painter->save();
    // The picture: the thumbnail, or the kind's picture on white when there is none yet.
    const QVariant decoration = index.data(Qt::DecorationRole);
    const QPixmap thumbnail =
        m_thumbnailSource ? m_thumbnailSource(index) : decoration.value<QPixmap>();
    // White first, under a picture with transparent parts or under the kind icon.
    painter->fillRect(layout.picture, Qt::white);
    if (!thumbnail.isNull()) {
        painter->drawPixmap(layout.picture, thumbnail);
    } else {
        const QIcon kind =
            WatermarkListModel::kindIcon(index.data(WatermarkListModel::KindRole).toInt());
        // The kind's icon at 32 x 32, centred on the picture area.
        kind.paint(painter, QRect(layout.picture.center() - QPoint(16, 16), QSize(32, 32)));
    }
    QPen frame(selected ? option.palette.color(group, QPalette::Highlight) : kSlate);
    frame.setWidth(selected ? 3 : 1);
    painter->setPen(frame);
    painter->setBrush(Qt::NoBrush);
    // With the one-pixel pen this frame lies just outside the picture.
    painter->drawRect(layout.picture.adjusted(-1, -1, 0, 0));

    // The tick box and the text below.
    QStyleOptionViewItem check = option;
    check.rect = layout.tickBox;
    // Focus is shown around the text, not on the box.
    check.state &= ~QStyle::State_HasFocus;
    // Anything other than Checked, partial ticks included, is drawn as unticked.
    check.state |= option.checkState == Qt::Checked ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &check, painter, view);

    painter->setFont(option.font);
    constexpr int kTextFlags = Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap;
    // Elided to about two lines' width less one character, because word wrap then splits it over
    // the two lines. For a text area 85 pixels wide and 7-pixel characters, the limit is 163
    // pixels.
    const QString text = option.fontMetrics.elidedText(
        option.text, Qt::ElideRight,
        2 * layout.text.width() - option.fontMetrics.averageCharWidth());
    // The highlight covers the text as it is laid out, one line or two.
    const QRect textArea =
        painter->boundingRect(layout.text, kTextFlags, text).intersected(layout.text);
    if (selected) {
        painter->fillRect(textArea, option.palette.brush(group, QPalette::Highlight));
        painter->setPen(option.palette.color(group, QPalette::HighlightedText));
    } else {
        painter->setPen(option.palette.color(group, QPalette::Text));
    }
    painter->drawText(layout.text, kTextFlags, text);
    if (option.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies the state, palette, direction and the other common fields from the item's option.
        focus.QStyleOption::operator=(option);
        focus.rect = textArea;
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, view);
    }
    // Undoes the pen, brush and font set above, which the view's later painting would otherwise
    // inherit.
    painter->restore();
}

bool WatermarkItemDelegate::editorEvent(QEvent* event, QAbstractItemModel* model,
                                        const QStyleOptionViewItem& option,
                                        const QModelIndex& index) {
    if (m_style != Style::Thumbnails) {
        return QStyledItemDelegate::editorEvent(event, model, option, index);
    }
    // Only mouse buttons and key presses can toggle; any other event is left to the view.
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QRect box = tickBoxRect(option, index, option.widget);
            // A click elsewhere, or with another button, returns false so that the view handles
            // selection as usual.
            if (mouse->button() != Qt::LeftButton || !box.contains(mouse->position().toPoint())) {
                return false;
            }
            // A press on the tick box only ticks, on its release.
            if (event->type() != QEvent::MouseButtonRelease) return true;
            break;
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            // Space and Select toggle the current row; other keys pass on to the view.
            if (key != Qt::Key_Space && key != Qt::Key_Select) return false;
            break;
        }
        default:
            return false;
    }
    // A partial tick counts as unticked, so it becomes Checked.
    const bool ticked = index.data(Qt::CheckStateRole).toInt() == Qt::Checked;
    // The model decides; its refusal is returned as false.
    return model->setData(index, ticked ? Qt::Unchecked : Qt::Checked, Qt::CheckStateRole);
}

}  // namespace vellora::ui
