#include "ui/documents/document_list_pane.h"

#include <QAction>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMenu>
#include <QSet>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <memory>

#include "documents/unlock_document.h"
#include "shell/installed_data_file.h"
#include "ui/common/command_action.h"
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

constexpr int kColumnWidths[kDocumentColumnCount] = {150, 200, 80, 110, 85, 240};
// Files from the file dialog or a drop are usually read at once; the progress dialog only shows
// for an addition that takes longer than this.
constexpr int kQuietAdditionMs = 400;

QIcon picture(const char* name) {
    return QIcon(QStringLiteral(":/documents/%1.svg").arg(QLatin1String(name)));
}

QString documentKey(const CPDFDocmentsData& d) {
    return d.FileName + QChar(0) + d.FilePath;
}

}  // namespace

DocumentListPane::DocumentListPane(CPDFDocmentsList& documents, RunFlags& flags, QWidget* parent)
    : QWidget(parent),
      documents_(documents),
      flags_(flags),
      demoDocument_(installedDataFile(QStringLiteral("demo.pdf"))) {
    model_ = new DocumentListModel(documents_, this);
    createActions();
    buildLayout();
    updateState();
}

DocumentListPane::~DocumentListPane() {
    // The view goes first: while the window closes it would still ask this pane's members.
    delete view_;
}

void DocumentListPane::createActions() {
    Actions& a = actions_;
    a.addDocuments =
        makeCommandAction(this, QStringLiteral("Add PDF Documents"),
                          QStringLiteral("Add PDF documents"), picture("add-documents"));
    a.addFromFolder =
        makeCommandAction(this, QStringLiteral("Add PDF from Folder"),
                          QStringLiteral("Add PDF from Folder"), picture("add-folder"));
    a.remove =
        makeCommandAction(this, QStringLiteral("Remove"),
                          QStringLiteral("Remove selected items from list"), picture("remove"));
    a.clear = makeCommandAction(this, QStringLiteral("Clear"), QStringLiteral("Clear all items"),
                                picture("clear"));
    a.unlock =
        makeCommandAction(this, QStringLiteral("Unlock selected PDF documents..."),
                          QStringLiteral("Unlock selected PDF documents..."), picture("unlock"));
    a.open = makeCommandAction(this, QStringLiteral("Open"), QStringLiteral("Open"));
    a.openLocation = makeCommandAction(this, QStringLiteral("Open file location"),
                                       QStringLiteral("Open file location"));
    a.selectAll =
        makeCommandAction(this, QStringLiteral("Select All"), QStringLiteral("Select All"));
    a.deselectAll =
        makeCommandAction(this, QStringLiteral("Deselect All"), QStringLiteral("Deselect All"));
    a.contextUnlock = makeCommandAction(this, QStringLiteral("Enter Password..."),
                                        QStringLiteral("Unlock selected PDF documents..."));
    a.contextRemove = makeCommandAction(this, QStringLiteral("Remove"),
                                        QStringLiteral("Remove selected items from list"));
    a.contextClear =
        makeCommandAction(this, QStringLiteral("Clear All"), QStringLiteral("Clear all items"));

    a.remove->setShortcut(QKeySequence::Delete);
    a.selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    a.deselectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));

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
    toolBar_ = new QToolBar(QStringLiteral("Documents"), this);
    toolBar_->setAccessibleName(QStringLiteral("Documents"));
    toolBar_->setIconSize(QSize(20, 20));
    toolBar_->addAction(actions_.addDocuments);
    toolBar_->addAction(actions_.addFromFolder);
    toolBar_->addSeparator();
    toolBar_->addAction(actions_.remove);
    toolBar_->addAction(actions_.clear);
    toolBar_->addSeparator();
    toolBar_->addAction(actions_.unlock);
    nameToolBarButtons(toolBar_);

    view_ = new DocumentListView(this);
    view_->setAccessibleName(QStringLiteral("Document list"));
    view_->setModel(model_);
    view_->setRootIsDecorated(false);
    view_->setItemsExpandable(false);
    view_->setUniformRowHeights(true);
    view_->setAllColumnsShowFocus(true);
    view_->setSelectionBehavior(QAbstractItemView::SelectRows);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setIconSize(QSize(16, 16));
    view_->setContextMenuPolicy(Qt::CustomContextMenu);
    view_->header()->setSectionsClickable(true);
    view_->header()->setSectionsMovable(false);
    view_->header()->setStretchLastSection(false);
    view_->header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    for (int column = 0; column < kDocumentColumnCount; ++column) {
        view_->setColumnWidth(column, kColumnWidths[column]);
    }
    // Shortcuts work while the list has the focus, so that Delete in the other pane stays its own.
    for (QAction* action : {actions_.remove, actions_.selectAll, actions_.deselectAll}) {
        action->setShortcutContext(Qt::WidgetShortcut);
        view_->addAction(action);
    }

    contextMenu_ = new QMenu(this);
    contextMenu_->setAccessibleName(QStringLiteral("Documents"));
    contextMenu_->addAction(actions_.open);
    contextMenu_->addAction(actions_.openLocation);
    contextMenu_->addAction(actions_.contextUnlock);
    contextMenu_->addAction(actions_.contextRemove);
    contextMenu_->addAction(actions_.contextClear);
    contextMenu_->addSeparator();
    contextMenu_->addAction(actions_.selectAll);
    contextMenu_->addAction(actions_.deselectAll);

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
    connect(model_, &QAbstractItemModel::modelReset, this, [this] { updateState(); });

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addWidget(view_);
}

// --- state ---------------------------------------------------------------------------------

QList<int> DocumentListPane::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : view_->selectionModel()->selectedRows()) rows << index.row();
    std::sort(rows.begin(), rows.end());
    return rows;
}

int DocumentListPane::firstSelectedRow() const {
    const QList<int> rows = selectedRows();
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
    const QList<int> rows = selectedRows();
    const bool selected = !rows.isEmpty();
    const bool locked = canUnlock();

    actions_.remove->setEnabled(selected);
    actions_.contextRemove->setEnabled(selected);
    actions_.unlock->setEnabled(locked);
    actions_.contextUnlock->setEnabled(locked);
    actions_.open->setEnabled(selected);
    actions_.openLocation->setEnabled(selected);
    actions_.deselectAll->setEnabled(selected);
    actions_.clear->setEnabled(count > 0);
    actions_.contextClear->setEnabled(count > 0);
    actions_.selectAll->setEnabled(count > 0);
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
    current_ = row >= 0 && row < documents_.size() ? row : -1;
    currentKey_ = current_ >= 0 ? documentKey(documents_[current_]) : QString();
    tellPreview();
}

void DocumentListPane::followSelectedCurrentRow() {
    // A click or a key that selects a row makes it current (a click moves the view's current
    // row before it selects). The view also makes its first row current, unselected, when it
    // gets the keyboard focus: that shows nothing.
    if (settingSelection_) return;
    const QModelIndex current = view_->selectionModel()->currentIndex();
    if (current.isValid() && current.row() != current_ &&
        view_->selectionModel()->isRowSelected(current.row())) {
        setCurrentDocument(current.row());
    }
}

void DocumentListPane::followCurrentDocument() {
    current_ = -1;
    for (int row = 0; !currentKey_.isEmpty() && row < documents_.size(); ++row) {
        if (documentKey(documents_[row]) == currentKey_) {
            current_ = row;
            break;
        }
    }
    if (current_ < 0) currentKey_.clear();
    tellPreview();
}

void DocumentListPane::tellPreview() {
    // A locked document cannot be shown: the preview shows the watermarks alone.
    const int shown = current_ >= 0 && documents_[current_].FileIsLock != 0 ? current_ : -1;
    if (shown == previewShown_) return;
    previewShown_ = shown;
    emit previewDocumentChanged(shown);
}

void DocumentListPane::selectRows(const QList<int>& rows, int current) {
    statusShowsTotal_ = false;
    settingSelection_ = true;
    // One range per run of adjacent rows: an inverted selection of thousands stays quick.
    QItemSelection selection;
    for (qsizetype i = 0; i < rows.size();) {
        qsizetype j = i;
        while (j + 1 < rows.size() && rows[j + 1] == rows[j] + 1) ++j;
        selection.select(model_->index(rows[i], 0),
                         model_->index(rows[j], kDocumentColumnCount - 1));
        i = j + 1;
    }
    QItemSelectionModel* selectionModel = view_->selectionModel();
    if (current >= 0) {
        selectionModel->setCurrentIndex(model_->index(current, 0), QItemSelectionModel::NoUpdate);
    }
    selectionModel->select(selection, QItemSelectionModel::ClearAndSelect);
    settingSelection_ = false;
    updateState();
}

void DocumentListPane::refreshList() {
    model_->refresh();
    // The list may hold other documents now (an imported list): the preview follows.
    followCurrentDocument();
    updateState();
}

void DocumentListPane::refreshDocument(int index) {
    model_->refreshRow(index);
    updateState();
}

void DocumentListPane::showRunningDocument(int index) {
    if (index < 0 || index >= documents_.size()) return;
    selectRows({index}, index);
    view_->scrollTo(model_->index(index, 0));
}

// --- adding ----------------------------------------------------------------------------------

bool DocumentListPane::runAddition(const DocumentAddRequest& request, int showDelayMs) {
    SearchDocumentsDialog dialog(request, documents_, this);
    if (!dialog.run(showDelayMs)) return false;
    model_->appendDocuments(dialog.found());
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
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) return;
    const int highest = rows.last();
    model_->removeDocuments(rows);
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
    model_->clear();
    setCurrentDocument(-1);
    updateState();
    emit documentsCleared();
}

void DocumentListPane::unlockSelected() {
    const int row = firstSelectedRow();
    if (row < 0 || documents_[row].FileIsLock != 0) return;
    // The check works on a copy: the list itself is only changed here, on this thread.
    const CPDFDocmentsData record = documents_[row];
    auto unlocked = std::make_shared<CPDFDocmentsData>(record);
    PasswordDialog dialog(
        [record, unlocked](const QString& password) {
            CPDFDocmentsList one{record};
            if (!UnlockDocument(one, 0, password)) return false;
            *unlocked = one.constFirst();
            return true;
        },
        this);
    if (dialog.exec() != QDialog::Accepted) return;
    const int index = findDocument(documents_, record.FileName, record.FilePath);
    if (index < 0) return;
    model_->takeUnlocked(index, *unlocked);
    selectRows(selectedRows(), index);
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
    const QList<int> selected = selectedRows();
    QList<int> others;
    for (int row = 0, s = 0; row < documents_.size(); ++row) {
        if (s < selected.size() && selected[s] == row) {
            ++s;
            continue;
        }
        others << row;
    }
    selectRows(others, others.isEmpty() ? -1 : others.first());
}

void DocumentListPane::sortByColumn(int column) {
    if (column < 0 || column >= kDocumentColumnCount) return;
    sortAscending_ = column == sortColumn_ ? !sortAscending_ : true;
    sortColumn_ = column;

    // The selection and the current document travel with the documents.
    QSet<QString> selected;
    for (int row : selectedRows()) selected.insert(documentKey(documents_[row]));

    sortDocuments(documents_, DocumentColumn(column), sortAscending_);
    model_->refresh();
    followCurrentDocument();

    QList<int> rows;
    for (int row = 0; row < documents_.size(); ++row) {
        if (selected.contains(documentKey(documents_[row]))) rows << row;
    }
    selectRows(rows, current_);
    view_->header()->setSortIndicatorShown(true);
    view_->header()->setSortIndicator(column,
                                      sortAscending_ ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void DocumentListPane::showContextMenu(const QPoint& position) {
    updateState();
    contextMenu_->popup(view_->viewport()->mapToGlobal(position));
}

}  // namespace vellora::ui
