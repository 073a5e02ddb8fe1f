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

#include "shell/installed_data_file.h"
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
      documents_(documents),
      flags_(flags),
      actions_(makeDocumentListActions(this)),
      demoDocument_(installedDataFile(QStringLiteral("demo.pdf"))) {
    model_ = new DocumentListModel(documents_, this);
    connectActions();
    buildLayout();
    updateState();
}

DocumentListPane::~DocumentListPane() {
    // The view goes first: while the window closes it would still ask this pane's members.
    delete view_;
}

void DocumentListPane::connectActions() {
    const Actions& a = actions_;
    connect(a.addDocuments, &QAction::triggered, this, &DocumentListPane::addDocuments);
    connect(a.addFromFolder, &QAction::triggered, this, &DocumentListPane::addFromFolder);
    for (QAction* remove : {a.remove, a.contextRemove})
        connect(remove, &QAction::triggered, this, &DocumentListPane::removeSelected);
    for (QAction* clear : {a.clear, a.contextClear})
        connect(clear, &QAction::triggered, this, &DocumentListPane::clearAll);
    for (QAction* unlock : {a.unlock, a.contextUnlock})
        connect(unlock, &QAction::triggered, this, &DocumentListPane::unlockSelected);
    connect(a.open, &QAction::triggered, this, &DocumentListPane::openSelected);
    connect(a.openLocation, &QAction::triggered, this, &DocumentListPane::openSelectedLocation);
    connect(a.selectAll, &QAction::triggered, this, &DocumentListPane::selectAll);
    connect(a.deselectAll, &QAction::triggered, this, &DocumentListPane::invertSelection);
}

void DocumentListPane::buildLayout() {
    toolBar_ = makeDocumentListToolBar(actions_, this);
    view_ = new DocumentListView(this);
    view_->setAccessibleName(QStringLiteral("Document list"));
    view_->setModel(model_);
    // Shortcuts work while the list has the focus, so that Delete in the other pane stays its own.
    for (QAction* action : {actions_.remove, actions_.selectAll, actions_.deselectAll}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        view_->addAction(action);
    }

    contextMenu_ = makeDocumentListContextMenu(actions_, this);

    emptyPanel_ = new EmptyListPanel(view_->viewport());
    connect(view_, &DocumentListView::viewportLaidOut, emptyPanel_, &EmptyListPanel::placeInParent);
    connect(emptyPanel_, &EmptyListPanel::addRequested, this, &DocumentListPane::addDocuments);
    connect(emptyPanel_, &EmptyListPanel::demoRequested, this, &DocumentListPane::addDemoDocument);

    connect(
        view_, &DocumentListView::pathsDropped, this,
        [this](const QStringList& paths) { addPaths(paths, true); }, Qt::QueuedConnection);
    connect(view_, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& index) {
        if (index.isValid()) openWithDesktop(documents_[index.row()].FilePath);
    });
    connect(view_, &QWidget::customContextMenuRequested, this, &DocumentListPane::showContextMenu);
    connect(view_->header(), &QHeaderView::sectionClicked, this, &DocumentListPane::sortByColumn);
    connect(view_->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        if (!settingSelection_) statusShowsTotal_ = false;
        followSelectedCurrentRow();
        updateState();
    });
    connect(view_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { followSelectedCurrentRow(); });
    for (auto signal : {&QAbstractItemModel::rowsInserted, &QAbstractItemModel::rowsRemoved}) {
        connect(model_, signal, this, [this] { updateState(); });
    }
    // A sort or a replaced list: the current document and the selection went with their rows.
    connect(model_, &QAbstractItemModel::layoutChanged, this, [this] {
        tellPreview();
        updateState();
    });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(view_);
}

// --- state ---------------------------------------------------------------------------------

int DocumentListPane::firstSelectedRow() const {
    const QList<int> rows = view_->selectedRowNumbers();
    return rows.isEmpty() ? -1 : rows.first();
}

bool DocumentListPane::canRemove() const {
    return view_->selectionModel()->hasSelection();
}

bool DocumentListPane::canUnlock() const {
    const int first = firstSelectedRow();
    return first >= 0 && documents_[first].FileIsLock == 0;
}

void DocumentListPane::updateState() {
    const int count = int(documents_.size());
    const QList<int> rows = view_->selectedRowNumbers();
    const bool selected = !rows.isEmpty();

    enableDocumentListActions(actions_, count > 0, selected, canUnlock());
    emptyPanel_->setVisible(count == 0);
    if (count == 0) emptyPanel_->placeInParent();
    flags_.setHasDocuments(count > 0);

    const bool bySelection = selected && !statusShowsTotal_;
    const QString countText = bySelection ? QStringLiteral("%1 items selected").arg(rows.size())
                                          : QStringLiteral("Total %1 Items").arg(count);
    const QString nameText =
        bySelection && rows.size() == 1 ? documents_[rows.first()].FileName : QString();
    if (countText != countText_ || nameText != nameText_) {
        countText_ = countText;
        nameText_ = nameText;
        emit statusTextsChanged(countText_, nameText_);
    }
}

void DocumentListPane::setCurrentDocument(int row) {
    current_ = row >= 0 && row < documents_.size() ? QPersistentModelIndex(model_->index(row, 0))
                                                   : QPersistentModelIndex();
    tellPreview();
}

void DocumentListPane::followSelectedCurrentRow() {
    // A click or a key that selects a row makes it current (a click moves the view's current
    // row before it selects). The view also makes its first row current, unselected, when it
    // gets the keyboard focus: that shows nothing.
    if (settingSelection_) return;
    const QModelIndex current = view_->selectionModel()->currentIndex();
    if (current.isValid() && current.row() != currentDocument() &&
        view_->selectionModel()->isRowSelected(current.row())) {
        setCurrentDocument(current.row());
    }
}

void DocumentListPane::tellPreview() {
    // A locked document cannot be shown: the preview shows the watermarks alone.
    const int current = currentDocument();
    const int shown = current >= 0 && documents_[current].FileIsLock != 0 ? current : -1;
    if (shown == previewShown_) return;
    previewShown_ = shown;
    emit previewDocumentChanged(shown);
}

void DocumentListPane::selectRows(const QList<int>& rows, int current) {
    statusShowsTotal_ = false;
    settingSelection_ = true;
    view_->selectRowNumbers(rows, current);
    settingSelection_ = false;
    updateState();
}

void DocumentListPane::refreshList() {
    {
        // Quietly, as a rebuilt list starts without a selection.
        const QSignalBlocker quiet(view_->selectionModel());
        view_->selectionModel()->clear();
    }
    documents_.recordsWritten(0, int(documents_.size()) - 1);
    view_->viewport()->update();
    tellPreview();
    updateState();
}

void DocumentListPane::refreshDocument(int index) {
    documents_.recordsWritten(index, index);
    updateState();
}

void DocumentListPane::showRunningDocument(int index) {
    if (index < 0 || index >= documents_.size()) return;
    selectRows({index}, index);
    view_->scrollTo(model_->index(index, 0));
}

// --- adding ----------------------------------------------------------------------------------

bool DocumentListPane::runAddition(const DocumentAddRequest& request, int showDelayMs) {
    SearchDocumentsDialog dialog(request, documents_.records(), this);
    if (!dialog.run(showDelayMs)) return false;
    documents_.append(dialog.found());
    updateState();
    return true;
}

void DocumentListPane::addPaths(const QStringList& paths, bool fromDrop) {
    if (paths.isEmpty()) return;
    DocumentAddRequest request;
    request.paths = paths;
    request.fromDrop = fromDrop;
    runAddition(request, kQuietAdditionMs);
}

void DocumentListPane::addDocuments() {
    QFileDialog dialog(this, QStringLiteral("Add PDF documents"));
    dialog.setFileMode(QFileDialog::ExistingFiles);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setNameFilter(QStringLiteral("All Flies(*.pdf) (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted) return;
    addPaths(dialog.selectedFiles(), false);
}

void DocumentListPane::addDemoDocument() {
    if (!demoDocument_.isEmpty() && QFileInfo(demoDocument_).isFile()) {
        addPaths({demoDocument_}, false);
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
    settingSelection_ = true;
    view_->selectionModel()->clear();
    settingSelection_ = false;
    setCurrentDocument(-1);
    updateState();
}

// --- commands on the selection -----------------------------------------------------------------

void DocumentListPane::removeSelected() {
    const QList<int> rows = view_->selectedRowNumbers();
    if (rows.isEmpty()) return;
    const int highest = rows.last();
    documents_.remove(rows);
    if (documents_.isEmpty()) {
        setCurrentDocument(-1);
        updateState();
        return;
    }
    const int next = qMin(highest - int(rows.size()) + 1, int(documents_.size()) - 1);
    selectRows({next}, next);
    setCurrentDocument(next);
    statusShowsTotal_ = true;
    updateState();
}

void DocumentListPane::clearAll() {
    if (!askYesNo(this, QStringLiteral("Are you sure you want to clear all items?"))) return;
    documents_.clear();
    setCurrentDocument(-1);
    updateState();
    emit documentsCleared();
}

void DocumentListPane::unlockSelected() {
    const int row = firstSelectedRow();
    if (row < 0 || documents_[row].FileIsLock != 0) return;
    // The check works on a copy: the list itself is only changed here, on this thread.
    const QPersistentModelIndex unlocking = model_->index(row, 0);
    const std::optional<CPDFDocmentsData> unlocked = askToUnlock(documents_[row], this);
    if (!unlocked || !unlocking.isValid()) return;
    const int index = unlocking.row();
    documents_.takeUnlocked(index, *unlocked);
    selectRows(view_->selectedRowNumbers(), index);
    setCurrentDocument(index);
}

void DocumentListPane::openSelected() {
    const int row = firstSelectedRow();
    if (row >= 0) openWithDesktop(documents_[row].FilePath);
}

void DocumentListPane::openSelectedLocation() {
    const int row = firstSelectedRow();
    if (row >= 0) showInFolder(documents_[row].FilePath);
}

void DocumentListPane::selectAll() {
    if (documents_.isEmpty()) return;
    view_->selectAll();
}

void DocumentListPane::invertSelection() {
    if (!canRemove()) return;
    const QList<int> others = view_->unselectedRowNumbers();
    selectRows(others, others.isEmpty() ? -1 : others.first());
}

void DocumentListPane::sortByColumn(int column) {
    if (column < 0 || column >= kDocumentColumnCount) return;
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;

    // The selection and the current document travel with their rows (the model's layout change).
    statusShowsTotal_ = false;
    documents_.sort(DocumentColumn(column), sortAscending_);
    view_->header()->setSortIndicatorShown(true);
    view_->header()->setSortIndicator(column,
                                      sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void DocumentListPane::showContextMenu(const QPoint& position) {
    updateState();
    contextMenu_->popup(view_->viewport()->mapToGlobal(position));
}

}  // namespace vellora::ui
