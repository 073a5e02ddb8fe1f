#include "ui/watermarks/watermark_item_delegate.h"

#include <QApplication>
#include <QStyle>

#include "ui/watermarks/watermark_list_model.h"

namespace vellora::ui {

WatermarkItemDelegate::WatermarkItemDelegate(bool kindPictures, QObject* parent)
    : QStyledItemDelegate(parent), kindPictures_(kindPictures) {}

void WatermarkItemDelegate::initStyleOption(QStyleOptionViewItem* option,
                                            const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (!kindPictures_ || index.column() != 0) return;
    option->icon = WatermarkListModel::kindIcon(index.data(WatermarkListModel::KindRole).toInt());
    option->features |= QStyleOptionViewItem::HasDecoration;
    option->decorationSize = QSize(16, 16);
}

QRect WatermarkItemDelegate::tickBoxRect(const QStyleOptionViewItem& viewOption,
                                         const QModelIndex& index, const QWidget* view) const {
    QStyleOptionViewItem option = viewOption;
    initStyleOption(&option, index);
    QStyle* style = view ? view->style() : QApplication::style();
    return style->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &option, view);
}

}  // namespace vellora::ui
