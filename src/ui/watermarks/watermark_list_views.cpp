#include "ui/watermarks/watermark_list_views.h"

#include <QHeaderView>
#include <QListView>
#include <QTreeView>

#include <algorithm>

#include "ui/watermarks/thumbnail_image_list.h"
#include "ui/watermarks/tick_box_aware_view.h"

namespace vellora::ui {

namespace {

constexpr QSize kThumbnailGrid(120, 177);

void setUpView(QAbstractItemView* view, QAbstractItemModel* model) {
    view->setModel(model);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setAccessibleName(QStringLiteral("Watermark list"));
}

}  // namespace

WatermarkListViews::WatermarkListViews(QAbstractItemModel* model,
                                       WatermarkItemDelegate::ThumbnailSource source,
                                       QWidget* parent)
    : QStackedWidget(parent) {
    thumbnailView_ = new TickBoxAwareView<QListView>(this);
    auto* thumbnails =
        new WatermarkItemDelegate(WatermarkItemDelegate::Style::Thumbnails, thumbnailView_);
    thumbnails->setThumbnailSource(std::move(source));
    thumbnailView_->setItemDelegate(thumbnails);
    thumbnailView_->setViewMode(QListView::IconMode);
    thumbnailView_->setIconSize(ThumbnailImageList::kSize);
    thumbnailView_->setGridSize(kThumbnailGrid);
    thumbnailView_->setMovement(QListView::Static);
    thumbnailView_->setResizeMode(QListView::Adjust);
    thumbnailView_->setWrapping(true);
    thumbnailView_->setWordWrap(true);
    thumbnailView_->setUniformItemSizes(true);
    thumbnailView_->setTextElideMode(Qt::ElideRight);

    listView_ = new TickBoxAwareView<QTreeView>(this);
    listView_->setRootIsDecorated(false);
    listView_->setItemsExpandable(false);
    listView_->setUniformRowHeights(true);
    listView_->setAllColumnsShowFocus(true);
    listView_->setItemDelegate(
        new WatermarkItemDelegate(WatermarkItemDelegate::Style::List, listView_));
    listView_->header()->setStretchLastSection(false);

    setUpView(listView_, model);
    setUpView(thumbnailView_, model);
    listView_->setColumnWidth(0, 300);
    listView_->setColumnWidth(1, 100);
    QItemSelectionModel* own = thumbnailView_->selectionModel();
    thumbnailView_->setSelectionModel(listView_->selectionModel());
    delete own;

    addWidget(thumbnailView_);
    addWidget(listView_);
}

void WatermarkListViews::setThumbnailStyle(bool thumbnails) {
    thumbnailStyle_ = thumbnails;
    setCurrentWidget(currentView());
}

QAbstractItemView* WatermarkListViews::currentView() const {
    if (thumbnailStyle_) return thumbnailView_;
    return listView_;
}

QRect WatermarkListViews::tickBoxRect(int row) const {
    const QModelIndex index = listView_->model()->index(row, 0);
    if (thumbnailStyle_) {
        return static_cast<TickBoxAwareView<QListView>*>(thumbnailView_)->tickBoxRectAt(index);
    }
    return static_cast<TickBoxAwareView<QTreeView>*>(listView_)->tickBoxRectAt(index);
}

QList<int> WatermarkListViews::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : listView_->selectionModel()->selectedIndexes()) {
        rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int WatermarkListViews::firstSelectedRow() const {
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

void WatermarkListViews::selectOnly(int row) {
    const QModelIndex index = listView_->model()->index(row, 0);
    listView_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    currentView()->scrollTo(index);
}

void WatermarkListViews::setRowSelected(int row, bool selected) {
    const QModelIndex index = listView_->model()->index(row, 0);
    QItemSelectionModel* selection = listView_->selectionModel();
    if (selected) {
        selection->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    } else {
        selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
}

void WatermarkListViews::clearSelection() {
    listView_->selectionModel()->clearSelection();
}

}  // namespace vellora::ui
