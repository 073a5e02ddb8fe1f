/*
 * Runs the document list pane: it builds the tool bar, view, context menu and empty-list panel
 * around a DocumentListModel, wires the commands to slots, and keeps action states, the window's
 * HasDocuments flag, the two status texts and the preview in step with the list. updateState
 * derives the enabled commands, the empty panel's visibility and the status texts, and most
 * changes end by calling it. The preview follows m_current, a persistent index that travels with
 * its document, and hears of it only through tellPreview, which emits when the shown row changes.
 * m_settingSelection marks selection changes the pane makes itself, so they neither reset the
 * status mode nor move the current document.
 */
#include "ui/documents/document_list_pane.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSignalBlocker>
#include <QToolBar>
#include <QVBoxLayout>

#include <optional>

#include "settings/installed_data_file.h"
#include "ui/common/message_boxes.h"
#include "ui/common/run_flags.h"
#include "ui/common/show_in_folder.h"
#include "ui/documents/document_list_model.h"
#include "ui/documents/document_list_view.h"
#include "ui/documents/empty_list_panel.h"
#include "ui/documents/password_dialog.h"
#include "ui/documents/search_documents_dialog.h"
#include "ui/documents/select_folder_dialog.h"

namespace vellora::ui {

namespace {

// Files from the file dialog or a drop are usually read at once; the progress dialog only shows
// for an addition that takes longer than this.
constexpr int kQuietAdditionMs = 400;

}  // namespace

DocumentListPane::DocumentListPane(DocumentList& documents, RunFlags& flags, QWidget* parent)
    : QWidget(parent),
      m_documents(documents),
      m_flags(flags),
      m_actions(makeDocumentListActions(this)),
      m_demoDocument(installedDataFile(QStringLiteral("demo.pdf"))) {
    // The model must exist before buildLayout hands it to the view, and updateState needs the view
    // and empty panel that buildLayout creates.
    m_model = new DocumentListModel(m_documents, this);
    connectActions();
    buildLayout();
    updateState();
}

DocumentListPane::~DocumentListPane() {
    // The view goes first: while the window closes it would still ask this pane's members.
    delete m_view;
}

void DocumentListPane::connectActions() {
    const Actions& a = m_actions;
    connect(a.addDocuments, &QAction::triggered, this, &DocumentListPane::addDocuments);
    connect(a.addFromFolder, &QAction::triggered, this, &DocumentListPane::addFromFolder);
    // The tool bar command and the context-menu entry of the same line share one slot.
    for (QAction* remove : {a.remove, a.contextRemove})
        connect(remove, &QAction::triggered, this, &DocumentListPane::removeSelected);
    for (QAction* clear : {a.clear, a.contextClear})
        connect(clear, &QAction::triggered, this, &DocumentListPane::clearAll);
    for (QAction* unlock : {a.unlock, a.contextUnlock})
        connect(unlock, &QAction::triggered, this, &DocumentListPane::unlockSelected);
    connect(a.open, &QAction::triggered, this, &DocumentListPane::openSelected);
    connect(a.openLocation, &QAction::triggered, this, &DocumentListPane::openSelectedLocation);
    connect(a.selectAll, &QAction::triggered, this, &DocumentListPane::selectAll);
    // The "Deselect All" command inverts the selection rather than clearing it.
    connect(a.deselectAll, &QAction::triggered, this, &DocumentListPane::invertSelection);
}

void DocumentListPane::buildLayout() {
    m_toolBar = makeDocumentListToolBar(m_actions, this);
    m_view = new DocumentListView(this);
    m_view->setAccessibleName(tr("Document list"));
    m_view->setModel(m_model);
    // Shortcuts work while the list has the focus, so that Delete in the other pane stays its own.
    for (QAction* action : {m_actions.remove, m_actions.selectAll, m_actions.deselectAll}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        m_view->addAction(action);
    }

    m_contextMenu = makeDocumentListContextMenu(m_actions, this);

    // The empty-list panel lies on the view's viewport and is placed again each time the view lays
    // the viewport out.
    m_emptyPanel = new EmptyListPanel(m_view->viewport());
    connect(m_view, &DocumentListView::viewportLaidOut, m_emptyPanel,
            &EmptyListPanel::placeInParent);
    connect(m_emptyPanel, &EmptyListPanel::addRequested, this, &DocumentListPane::addDocuments);
    connect(m_emptyPanel, &EmptyListPanel::demoRequested, this, &DocumentListPane::addDemoDocument);

    // Queued, so the addition and its progress dialog run after the drop event has returned, not
    // inside it.
    connect(
        m_view, &DocumentListView::pathsDropped, this,
        [this](const QStringList& paths) { addPaths(paths, true); }, Qt::QueuedConnection);
    connect(m_view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        // A double click opens the document's file with the desktop's default program; it does not
        // change the preview.
        if (index.isValid()) openWithDesktop(m_documents[index.row()].FilePath);
    });
    connect(m_view, &QWidget::customContextMenuRequested, this, &DocumentListPane::showContextMenu);
    connect(m_view->header(), &QHeaderView::sectionClicked, this, &DocumentListPane::sortByColumn);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        // Only a selection change the pane did not make itself ends the total shown after a
        // removal.
        if (!m_settingSelection) m_statusShowsTotal = false;
        followSelectedCurrentRow();
        updateState();
    });
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { followSelectedCurrentRow(); });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        // Inserts and removals change the count, the empty panel and the HasDocuments flag.
        connect(m_model, signal, this, [this] { updateState(); });
    }
    // A sort or a replaced list: the current document and the selection went with their rows.
    connect(m_model, &QAbstractItemModel::layoutChanged, this, [this] {
        tellPreview();
        updateState();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addWidget(m_view);
}

// --- state ---------------------------------------------------------------------------------

int DocumentListPane::firstSelectedRow() const {
    const QList<int> rows = m_view->selectedRowNumbers();
    // selectedRowNumbers is sorted, so this is the lowest selected row.
    return rows.isEmpty() ? -1 : rows.first();
}

bool DocumentListPane::canRemove() const {
    return m_view->selectionModel()->hasSelection();
}

bool DocumentListPane::canUnlock() const {
    const int first = firstSelectedRow();
    // Unlocking needs the lowest selected document to be locked (FileIsLock zero); the other
    // selected rows do not count.
    return first >= 0 && m_documents[first].FileIsLock == 0;
}

void DocumentListPane::updateState() {
    const int count = int(m_documents.size());
    const QList<int> rows = m_view->selectedRowNumbers();
    const bool selected = !rows.isEmpty();

    enableDocumentListActions(m_actions, count > 0, selected, canUnlock());
    m_emptyPanel->setVisible(count == 0);
    // A panel that becomes visible is placed at once rather than at the next viewport layout.
    if (count == 0) m_emptyPanel->placeInParent();
    m_flags.setHasDocuments(count > 0);

    // Example: three selected rows show "3 items selected" and no name; one selected row also
    // shows its file name; after a removal the total shows until the user selects again.
    const bool bySelection = selected && !m_statusShowsTotal;
    const QString countText =
        bySelection ? tr("%1 items selected").arg(rows.size()) : tr("Total %1 Items").arg(count);
    const QString nameText =
        bySelection && rows.size() == 1 ? m_documents[rows.first()].FileName : QString();
    // The signal goes out only when one of the two texts actually changed.
    if (countText != m_countText || nameText != m_nameText) {
        m_countText = countText;
        m_nameText = nameText;
        emit statusTextsChanged(m_countText, m_nameText);
    }
}

void DocumentListPane::setCurrentDocument(int row) {
    // A row outside the list leaves no current document, so currentDocument() returns -1.
    m_current = row >= 0 && row < m_documents.size() ? QPersistentModelIndex(m_model->index(row, 0))
                                                     : QPersistentModelIndex();
    tellPreview();
}

void DocumentListPane::followSelectedCurrentRow() {
    // A click or a key that selects a row makes it current (a click moves the view's current
    // row before it selects). The view also makes its first row current, unselected, when it
    // gets the keyboard focus: that shows nothing.
    if (m_settingSelection) return;
    const QModelIndex current = m_view->selectionModel()->currentIndex();
    // Only a selected row that is not already current changes the preview; the row that gets the
    // focus unselected is ignored.
    if (current.isValid() && current.row() != currentDocument() &&
        m_view->selectionModel()->isRowSelected(current.row())) {
        setCurrentDocument(current.row());
    }
}

void DocumentListPane::tellPreview() {
    // A locked document cannot be shown: the preview shows the watermarks alone.
    const int current = currentDocument();
    // -1 both for no current document and for a locked one.
    const int shown = current >= 0 && m_documents[current].FileIsLock != 0 ? current : -1;
    // Calls with an unchanged outcome emit nothing, so callers may call this freely.
    if (shown == m_previewShown) return;
    m_previewShown = shown;
    emit previewDocumentChanged(shown);
}

void DocumentListPane::selectRows(const QList<int>& rows, int current) {
    m_statusShowsTotal = false;
    // The flag keeps the selection handlers from resetting the status mode and from moving the
    // current document: the view's current row changes, the preview's does not.
    m_settingSelection = true;
    m_view->selectRowNumbers(rows, current);
    m_settingSelection = false;
    updateState();
}

void DocumentListPane::refreshList() {
    {
        // Quietly, as a rebuilt list starts without a selection.
        const QSignalBlocker quiet(m_view->selectionModel());
        // With signals blocked the selection handler does not run; updateState below does its
        // work. m_current is kept, and tellPreview checks it again against the rewritten records.
        m_view->selectionModel()->clear();
    }
    // Marks every record as written so the model repaints all rows.
    m_documents.recordsWritten(0, int(m_documents.size()) - 1);
    m_view->viewport()->update();
    tellPreview();
    updateState();
}

void DocumentListPane::refreshDocument(int index) {
    // Only the one row is repainted; the index is not checked here.
    m_documents.recordsWritten(index, index);
    updateState();
}

void DocumentListPane::showRunningDocument(int index) {
    if (index < 0 || index >= m_documents.size()) return;
    // selectRows leaves m_current alone, so the preview keeps its document while the running row
    // is highlighted.
    selectRows({index}, index);
    m_view->scrollTo(m_model->index(index, 0));
}

// --- adding ----------------------------------------------------------------------------------

bool DocumentListPane::runAddition(const DocumentAddRequest& request, int showDelayMs) {
    // The dialog is given the records already listed and, once finished, hands back what it found.
    SearchDocumentsDialog dialog(request, m_documents.records(), this);
    // A cancelled search appends nothing.
    if (!dialog.run(showDelayMs)) return false;
    m_documents.append(dialog.found());
    updateState();
    return true;
}

void DocumentListPane::addPaths(const QStringList& paths, bool fromDrop) {
    if (paths.isEmpty()) return;
    DocumentAddRequest request;
    request.paths = paths;
    request.fromDrop = fromDrop;
    // Drops and the file dialog show progress only after kQuietAdditionMs; the folder search
    // passes 0 and shows it at once.
    runAddition(request, kQuietAdditionMs);
}

void DocumentListPane::addDocuments() {
    QFileDialog dialog(this, tr("Add PDF documents"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(tr("All Flies(*.pdf) (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted) return;
    addPaths(dialog.selectedFiles(), false);
}

void DocumentListPane::addDemoDocument() {
    // Nothing happens when no demo path is set or it names no existing file.
    if (!m_demoDocument.isEmpty() && QFileInfo(m_demoDocument).isFile()) {
        addPaths({m_demoDocument}, false);
    }
}

void DocumentListPane::addFromFolder() {
    SelectFolderDialog folderDialog(this);
    if (folderDialog.exec() != QDialog::Accepted) return;
    DocumentAddRequest request;
    request.paths = {folderDialog.folder()};
    request.filter = folderDialog.filter();
    request.includeSubfolders = folderDialog.includeSubfolders();
    runAddition(request, 0);
    // Found or cancelled, the search leaves no document current.
    m_settingSelection = true;
    m_view->selectionModel()->clear();
    m_settingSelection = false;
    setCurrentDocument(-1);
    updateState();
}

// --- commands on the selection -----------------------------------------------------------------

void DocumentListPane::removeSelected() {
    const QList<int> rows = m_view->selectedRowNumbers();
    if (rows.isEmpty()) return;
    // rows is sorted, so this is the highest removed row.
    const int highest = rows.last();
    m_documents.remove(rows);
    if (m_documents.isEmpty()) {
        setCurrentDocument(-1);
        updateState();
        return;
    }
    // The row after the last removed one, or the new last row. Example: removing {2, 3, 5} of 8
    // gives min(5 - 3 + 1, 4) = 3, the former row 6; removing {6, 7} of 8 gives min(6, 5) = 5.
    const int next = qMin(highest - int(rows.size()) + 1, int(m_documents.size()) - 1);
    selectRows({next}, next);
    setCurrentDocument(next);
    // Set after selectRows, which resets it, so the status shows the new total instead of the one
    // row now selected.
    m_statusShowsTotal = true;
    updateState();
}

void DocumentListPane::clearAll() {
    // Nothing is cleared unless the user confirms.
    if (!askYesNo(this, tr("Are you sure you want to clear all items?"))) return;
    m_documents.clear();
    setCurrentDocument(-1);
    updateState();
    // Emitted once the list is empty and the preview shows nothing.
    emit documentsCleared();
}

void DocumentListPane::unlockSelected() {
    const int row = firstSelectedRow();
    if (row < 0 || m_documents[row].FileIsLock != 0) return;
    // The check works on a copy: the list itself is only changed here, on this thread.
    const QPersistentModelIndex unlocking = m_model->index(row, 0);
    const std::optional<CPDFDocmentsData> unlocked = askToUnlock(m_documents[row], this);
    // No change when the dialog gives nothing back or the document left the list meanwhile.
    if (!unlocked || !unlocking.isValid()) return;
    const int index = unlocking.row();
    m_documents.takeUnlocked(index, *unlocked);
    // The selection stays as it is; the unlocked row becomes the view's current row and, below,
    // the preview's document.
    selectRows(m_view->selectedRowNumbers(), index);
    setCurrentDocument(index);
}

void DocumentListPane::openSelected() {
    const int row = firstSelectedRow();
    // Opening, like showing the location, acts only on the lowest selected document.
    if (row >= 0) openWithDesktop(m_documents[row].FilePath);
}

void DocumentListPane::openSelectedLocation() {
    const int row = firstSelectedRow();
    if (row >= 0) showInFolder(m_documents[row].FilePath);
}

void DocumentListPane::selectAll() {
    if (m_documents.isEmpty()) return;
    // The view's own selectAll fires the selection handler, which updates the status.
    m_view->selectAll();
}

void DocumentListPane::invertSelection() {
    // Needs a selection; when every row is selected the inversion clears it and the current row
    // stays. Example: five rows with {1, 2} selected become {0, 3, 4}, with row 0 current.
    if (!canRemove()) return;
    const QList<int> others = m_view->unselectedRowNumbers();
    selectRows(others, others.isEmpty() ? -1 : others.first());
}

void DocumentListPane::sortByColumn(int column) {
    if (column < 0 || column >= kDocumentColumnCount) return;
    // A click on the sorted column flips the order; a click on another column starts ascending.
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;

    // The selection and the current document travel with their rows (the model's layout change).
    m_statusShowsTotal = false;
    m_documents.sort(DocumentColumn(column), m_sortAscending);
    m_view->header()->setSortIndicatorShown(true);
    m_view->header()->setSortIndicator(column,
                                       m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void DocumentListPane::showContextMenu(const QPoint& position) {
    // Action states are brought up to date so the menu matches the selection at the click.
    updateState();
    // The requested position is in viewport coordinates, hence the mapping from the viewport.
    m_contextMenu->popup(m_view->viewport()->mapToGlobal(position));
}

}  // namespace vellora::ui
