/*
 * Shows the document list as a flat, non-editable, row-selecting tree view that accepts dropped
 * local files. Its selection helpers work in row numbers: selectedRowNumbers and
 * unselectedRowNumbers give ascending lists, and selectRowNumbers turns such a list back into a
 * selection with one range per run. Drops carrying at least one local file are accepted and their
 * paths reported through pathsDropped, and updateGeometries announces each viewport layout.
 */
#include "ui/documents/document_list_view.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QMimeData>
#include <QUrl>

#include <algorithm>

#include "documents/document_sort.h"

namespace vellora::ui {

namespace {

// Starting widths in pixels, one per column in column order.
constexpr int kColumnWidths[kDocumentColumnCount] = {150, 200, 80, 110, 85, 240};

QStringList localPaths(const QMimeData* data) {
    QStringList paths;
    // Non-local URLs are skipped, so a drag of only web links yields an empty list.
    if (!data || !data->hasUrls()) return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile()) paths << url.toLocalFile();
    }
    return paths;
}

}  // namespace

DocumentListView::DocumentListView(QWidget* parent) : QTreeView(parent) {
    setAcceptDrops(true);
    viewport()->setAcceptDrops(true);
    setDropIndicatorShown(false);
    setDragDropMode(QAbstractItemView::DropOnly);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setAllColumnsShowFocus(true);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setIconSize(QSize(16, 16));
    setContextMenuPolicy(Qt::CustomContextMenu);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
}

void DocumentListView::setModel(QAbstractItemModel* model) {
    // Widths are set after the model, as the header only has sections once there is one.
    QTreeView::setModel(model);
    for (int column = 0; column < kDocumentColumnCount; ++column) {
        setColumnWidth(column, kColumnWidths[column]);
    }
}

QList<int> DocumentListView::selectedRowNumbers() const {
    QList<int> rows;
    for (const QModelIndex& index : selectionModel()->selectedRows()) rows << index.row();
    // selectedRows follows selection order, not row order, so the list is sorted for callers that
    // take the first or last row.
    std::sort(rows.begin(), rows.end());
    return rows;
}

QList<int> DocumentListView::unselectedRowNumbers() const {
    const QList<int> selected = selectedRowNumbers();
    QList<int> others;
    const int rows = model()->rowCount();
    // Walks both sorted lists in step. Example: five rows with {1, 3} selected give {0, 2, 4}.
    for (int row = 0, s = 0; row < rows; ++row) {
        if (s < selected.size() && selected[s] == row) {
            ++s;
            continue;
        }
        others << row;
    }
    return others;
}

void DocumentListView::selectRowNumbers(const QList<int>& rows, int current) {
    // One range per run of adjacent rows: an inverted selection of thousands stays quick.
    QItemSelection selection;
    const int lastColumn = model()->columnCount() - 1;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        selection.select(model()->index(rows[i], 0), model()->index(rows[j], lastColumn));
        i = j + 1;
    }
    if (current >= 0) {
        // NoUpdate moves the current row without touching the selection, which the next call then
        // replaces as a whole.
        selectionModel()->setCurrentIndex(model()->index(current, 0),
                                          QItemSelectionModel::NoUpdate);
    }
    selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

void DocumentListView::updateGeometries() {
    QTreeView::updateGeometries();
    // Lets the empty-list panel follow the viewport's new size.
    emit viewportLaidOut();
}

void DocumentListView::dragEnterEvent(QDragEnterEvent* event) {
    // A drag is accepted only when it carries at least one local file.
    if (localPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void DocumentListView::dragMoveEvent(QDragMoveEvent* event) {
    if (localPaths(event->mimeData()).isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
}

void DocumentListView::dropEvent(QDropEvent* event) {
    const QStringList paths = localPaths(event->mimeData());
    if (paths.isEmpty()) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit pathsDropped(paths);
}

}  // namespace vellora::ui
