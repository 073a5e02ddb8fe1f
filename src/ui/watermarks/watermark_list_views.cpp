/*
 * Holds the watermark list's two views in a stacked widget: an icon-mode list of thumbnails and a
 * two-column tree. Both use the same model and one selection model, so the selection survives a
 * change of style. Only the current view is shown. The row helpers read and change that shared
 * selection through the list view's selection model, whichever style is in use.
 */
#include "ui/watermarks/watermark_list_views.h"

#include <QCoreApplication>
#include <QHeaderView>
#include <QListView>
#include <QTreeView>

#include <algorithm>

#include "ui/watermarks/thumbnail_image_list.h"
#include "ui/watermarks/tick_box_aware_view.h"

namespace vellora::ui {

namespace {

// Size in pixels of each item's grid cell in icon mode.
constexpr QSize kThumbnailGrid(120, 177);

void setUpView(QAbstractItemView* view, QAbstractItemModel* model) {
    view->setModel(model);
    // Whole rows are selected, so both columns of a row go together. Editing in the view is off,
    // because ticks reach the model through setData.
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // The views emit customContextMenuRequested instead of showing a menu of their own; the pane
    // connects that signal to its context menu.
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setAccessibleName(QCoreApplication::translate("WatermarkListViews", "Watermark list"));
}

}  // namespace

WatermarkListViews::WatermarkListViews(QAbstractItemModel* model,
                                       WatermarkItemDelegate::ThumbnailSource source,
                                       QWidget* parent)
    : QStackedWidget(parent) {
    m_thumbnailView = new TickBoxAwareView<QListView>(this);
    auto* thumbnails =
        new WatermarkItemDelegate(WatermarkItemDelegate::Style::Thumbnails, m_thumbnailView);
    thumbnails->setThumbnailSource(std::move(source));
    m_thumbnailView->setItemDelegate(thumbnails);
    m_thumbnailView->setViewMode(QListView::IconMode);
    m_thumbnailView->setIconSize(ThumbnailImageList::kSize);
    m_thumbnailView->setGridSize(kThumbnailGrid);
    m_thumbnailView->setMovement(QListView::Static);
    m_thumbnailView->setResizeMode(QListView::Adjust);
    m_thumbnailView->setWrapping(true);
    m_thumbnailView->setWordWrap(true);
    m_thumbnailView->setUniformItemSizes(true);
    m_thumbnailView->setTextElideMode(Qt::ElideRight);

    m_listView = new TickBoxAwareView<QTreeView>(this);
    m_listView->setRootIsDecorated(false);
    m_listView->setItemsExpandable(false);
    m_listView->setUniformRowHeights(true);
    m_listView->setAllColumnsShowFocus(true);
    m_listView->setItemDelegate(
        new WatermarkItemDelegate(WatermarkItemDelegate::Style::List, m_listView));
    m_listView->header()->setStretchLastSection(false);

    // The column widths are set after the model, because the tree's header has sections only once
    // a model is set.
    setUpView(m_listView, model);
    setUpView(m_thumbnailView, model);
    m_listView->setColumnWidth(0, 300);
    m_listView->setColumnWidth(1, 100);
    // The thumbnail view takes the list view's selection model so both show the same selection.
    // Its own model is deleted here, because setSelectionModel does not delete the one it
    // replaces.
    QItemSelectionModel* own = m_thumbnailView->selectionModel();
    m_thumbnailView->setSelectionModel(m_listView->selectionModel());
    delete own;

    // The thumbnail view is added first, so it is the page the stack shows until setThumbnailStyle
    // chooses another.
    addWidget(m_thumbnailView);
    addWidget(m_listView);
}

void WatermarkListViews::setThumbnailStyle(bool thumbnails) {
    m_thumbnailStyle = thumbnails;
    setCurrentWidget(currentView());
}

QAbstractItemView* WatermarkListViews::currentView() const {
    if (m_thumbnailStyle) return m_thumbnailView;
    return m_listView;
}

QRect WatermarkListViews::tickBoxRect(int row) const {
    // The index is the row's column 0, where the tick box lies.
    const QModelIndex index = m_listView->model()->index(row, 0);
    if (m_thumbnailStyle) {
        return static_cast<TickBoxAwareView<QListView>*>(m_thumbnailView)->tickBoxRectAt(index);
    }
    return static_cast<TickBoxAwareView<QTreeView>*>(m_listView)->tickBoxRectAt(index);
}

QList<int> WatermarkListViews::selectedRows() const {
    QList<int> rows;
    // With whole-row selection, a row appears once per column. The rows are therefore sorted and
    // duplicates dropped: rows 3 and 1 selected give indexes 3,3,1,1 and the result [1, 3].
    for (const QModelIndex& index : m_listView->selectionModel()->selectedIndexes()) {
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
    const QModelIndex index = m_listView->model()->index(row, 0);
    // ClearAndSelect with Rows replaces the selection with the whole row and makes it current, and
    // the current view then scrolls to it.
    m_listView->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    currentView()->scrollTo(index);
}

void WatermarkListViews::setRowSelected(int row, bool selected) {
    const QModelIndex index = m_listView->model()->index(row, 0);
    QItemSelectionModel* selection = m_listView->selectionModel();
    if (selected) {
        // Selecting adds the row to the selection and makes it current. Deselecting removes only
        // this row and leaves the current index as it is.
        selection->setCurrentIndex(index, QItemSelectionModel::Select | QItemSelectionModel::Rows);
    } else {
        selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
    }
}

void WatermarkListViews::clearSelection() {
    m_listView->selectionModel()->clearSelection();
}

}  // namespace vellora::ui
