#include "ui/watermarks/watermark_list_pane.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QListView>
#include <QMenu>
#include <QStackedWidget>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include <algorithm>

#include "model/ini_file.h"
#include "model/thumbnail_files.h"
#include "model/watermark_list_store.h"
#include "preview/preview_service.h"
#include "ui/common/command_action.h"
#include "ui/common/message_boxes.h"
#include "ui/common/run_flags.h"
#include "ui/editors/watermark_editor_launcher.h"
#include "ui/editors/watermark_kind_editors.h"
#include "ui/watermarks/document_preview_control.h"
#include "ui/watermarks/thumbnail_image_list.h"
#include "ui/watermarks/thumbnail_requests.h"
#include "ui/watermarks/tick_box_aware_view.h"
#include "ui/watermarks/watermark_copy_name.h"
#include "ui/watermarks/watermark_list_model.h"

namespace vellora::ui {

namespace {

// Thumbnails 90 x 127 on a grid of 120 x 177.
constexpr QSize kThumbnailGrid(120, 177);
const QString kListFilter = QStringLiteral("Watermark List Flies(*.wlis) (*.wlis)");

QIcon picture(const char* name) {
    return QIcon(QStringLiteral(":/watermarks/%1.svg").arg(QLatin1String(name)));
}

// A list entry taking over the record an editor returned: its kind, a copy of the record, and the
// record's name as the entry's name.
CWatermarkData takeOver(const CWatermarkData& edited) {
    CWatermarkData entry;
    std::visit(
        [&](const auto& r) {
            if constexpr (kIsKindRecord<decltype(r)>) entry.takeOver(r);
        },
        edited.record);
    return entry;
}

}  // namespace

WatermarkListPane::WatermarkListPane(CWatermarkList& list, const SSetting& settings,
                                     DataFolder folder, const CPDFDocmentsList& documents,
                                     RunFlags& flags, PreviewService& previews, QWidget* parent)
    : QWidget(parent),
      list_(list),
      settings_(settings),
      folder_(std::move(folder)),
      documents_(documents),
      flags_(flags),
      previews_(previews),
      writer_(folder_.runVariablesFile()) {
    model_ = new WatermarkListModel(list_, this);
    connect(model_, &WatermarkListModel::tickToggled, this, &WatermarkListPane::setTick);
    connect(&previews_, &PreviewService::pictureReady, this,
            [this](int view, quint64, const QImage& picture) {
                if (view == kDocumentPreviewView) preview_->setPicture(picture);
            });
    thumbnailRequests_ = new ThumbnailRequests(
        previews_, folder_.imagesFolder(),
        [this](int key) {
            const int row = model_->rowOfKey(key);
            return row >= 0 ? &list_.at(row) : nullptr;
        },
        [this](int key) { return isThumbnailShown(key); }, this);
    connect(thumbnailRequests_, &ThumbnailRequests::arrived, this,
            &WatermarkListPane::thumbnailArrived);
    createActions();
    buildLayout();
    updateState();
}

WatermarkListPane::~WatermarkListPane() {
    // The views go first: while the window closes they would still ask this pane's members.
    delete views_;
    // Thumbnail paths still waiting are written; the writer finishes before it goes.
    if (!changedThumbnailPaths_.isEmpty()) writeLibrary({});
}

void WatermarkListPane::createActions() {
    Actions& a = actions_;
    forEachWatermarkKind([&](auto type) {
        using R = typename decltype(type)::type;
        a.newWatermark.append(makeCommandAction(this, QLatin1String(WindowKind<R>::createText),
                                                QLatin1String(WindowKind<R>::createTip),
                                                picture(ModelKind<R>::picture)));
    });
    a.copy = makeCommandAction(this, QStringLiteral("Copy Selected Watermark"),
                               QStringLiteral("Copy Selected Watermark"), picture("copy"));
    a.edit = makeCommandAction(this, QStringLiteral("Edit"),
                               QStringLiteral("Edit selected watermark"), picture("edit"));
    a.remove = makeCommandAction(this, QStringLiteral("Delete"),
                                 QStringLiteral("Delete selected watermarks"), picture("delete"));
    a.moveDown = makeCommandAction(this, QStringLiteral("Move Down"), QStringLiteral("Move down"),
                                   picture("move-down"));
    a.moveUp = makeCommandAction(this, QStringLiteral("Move Up"), QStringLiteral("Move up"),
                                 picture("move-up"));
    a.checkAll = makeCommandAction(this, QStringLiteral("Check all watermarks"),
                                   QStringLiteral("Check all watermarks"), picture("check-all"));
    a.uncheckAll =
        makeCommandAction(this, QStringLiteral("Uncheck all watermarks"),
                          QStringLiteral("Uncheck all watermarks"), picture("uncheck-all"));
    a.importList =
        makeCommandAction(this, QStringLiteral("Import..."),
                          QStringLiteral("Import checked watermark list"), picture("import"));
    a.exportList =
        makeCommandAction(this, QStringLiteral("Export..."),
                          QStringLiteral("Export checked watermark list"), picture("export"));
    a.viewList = makeCommandAction(this, QStringLiteral("List"), QStringLiteral("List"),
                                   picture("view-list"));
    a.viewThumbnail = makeCommandAction(this, QStringLiteral("Thumbnail"),
                                        QStringLiteral("Thumbnail"), picture("view-thumbnail"));
    a.createMenu = makeCommandAction(this, QStringLiteral("Create watermark..."),
                                     QStringLiteral("Create watermark..."), picture("create"));
    a.viewStyleMenu = makeCommandAction(this, QStringLiteral("View style..."),
                                        QStringLiteral("View style..."), picture("view-style"));
    a.contextCheck = makeCommandAction(this, QStringLiteral("Check Watermark"),
                                       QStringLiteral("Check Watermark"));

    a.remove->setShortcut(QKeySequence::Delete);
    a.viewList->setCheckable(true);
    a.viewThumbnail->setCheckable(true);
    a.viewThumbnail->setChecked(true);
    styleGroup_ = new QActionGroup(this);
    styleGroup_->addAction(a.viewList);
    styleGroup_->addAction(a.viewThumbnail);

    createMenu_ = new QMenu(QStringLiteral("Create"), this);
    createMenu_->addActions(a.newWatermark);
    createMenu_->addSeparator();
    createMenu_->addAction(a.copy);
    a.createMenu->setMenu(createMenu_);
    viewStyleMenu_ = new QMenu(QStringLiteral("View Style"), this);
    viewStyleMenu_->addActions({a.viewList, a.viewThumbnail});
    a.viewStyleMenu->setMenu(viewStyleMenu_);

    for (int kind = 0; kind < a.newWatermark.size(); ++kind) {
        connect(a.newWatermark[kind], &QAction::triggered, this,
                [this, kind] { createWatermark(kind); });
    }
    connect(a.copy, &QAction::triggered, this, &WatermarkListPane::copySelected);
    connect(a.edit, &QAction::triggered, this, &WatermarkListPane::editSelected);
    connect(a.remove, &QAction::triggered, this, &WatermarkListPane::deleteSelected);
    connect(a.moveDown, &QAction::triggered, this, &WatermarkListPane::moveDown);
    connect(a.moveUp, &QAction::triggered, this, &WatermarkListPane::moveUp);
    connect(a.checkAll, &QAction::triggered, this, &WatermarkListPane::checkAll);
    connect(a.uncheckAll, &QAction::triggered, this, &WatermarkListPane::uncheckAll);
    connect(a.importList, &QAction::triggered, this, &WatermarkListPane::importList);
    connect(a.exportList, &QAction::triggered, this, &WatermarkListPane::exportList);
    connect(a.viewList, &QAction::triggered, this, [this] { setThumbnailStyle(false); });
    connect(a.viewThumbnail, &QAction::triggered, this, [this] { setThumbnailStyle(true); });
    connect(a.contextCheck, &QAction::triggered, this, &WatermarkListPane::toggleSelectedCheck);
}

void WatermarkListPane::setUpView(QAbstractItemView* view) {
    view->setModel(model_);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    view->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setContextMenuPolicy(Qt::CustomContextMenu);
    view->setAccessibleName(QStringLiteral("Watermark list"));
    // Delete belongs to the list that has the focus: the document list has its own.
    actions_.remove->setShortcutContext(Qt::WidgetShortcut);
    view->addAction(actions_.remove);
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { editRow(index.row()); });
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& position) { showContextMenu(view, position); });
}

void WatermarkListPane::buildLayout() {
    toolBar_ = new QToolBar(QStringLiteral("Watermarks"), this);
    toolBar_->setAccessibleName(QStringLiteral("Watermarks"));
    toolBar_->setIconSize(QSize(20, 20));
    toolBar_->addAction(actions_.createMenu);
    toolBar_->addSeparator();
    toolBar_->addActions({actions_.edit, actions_.remove});
    toolBar_->addSeparator();
    toolBar_->addActions({actions_.moveDown, actions_.moveUp});
    toolBar_->addSeparator();
    toolBar_->addActions({actions_.importList, actions_.exportList});
    toolBar_->addSeparator();
    toolBar_->addActions({actions_.viewStyleMenu, actions_.checkAll, actions_.uncheckAll});
    nameToolBarButtons(toolBar_);

    thumbnailView_ = new TickBoxAwareView<QListView>(this);
    auto* thumbnails =
        new WatermarkItemDelegate(WatermarkItemDelegate::Style::Thumbnails, thumbnailView_);
    thumbnails->setThumbnailSource(
        [this](const QModelIndex& index) { return thumbnailFor(index); });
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

    setUpView(listView_);
    setUpView(thumbnailView_);
    listView_->setColumnWidth(0, 300);
    listView_->setColumnWidth(1, 100);
    // Both views show the same rows with the same selection.
    QItemSelectionModel* own = thumbnailView_->selectionModel();
    thumbnailView_->setSelectionModel(listView_->selectionModel());
    delete own;
    connect(listView_->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateState(); });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { updateState(); });

    views_ = new QStackedWidget(this);
    views_->addWidget(thumbnailView_);
    views_->addWidget(listView_);

    preview_ = new DocumentPreviewControl(this);
    preview_->setFixedWidth(DocumentPreviewControl::kCanvasSize.width() + 2);

    contextMenu_ = new QMenu(this);
    contextMenu_->setAccessibleName(QStringLiteral("Watermarks"));
    contextMenu_->addActions(
        {actions_.contextCheck, actions_.edit, actions_.copy, actions_.remove});

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 4, 4);
    body->addWidget(views_, 1);
    body->addWidget(preview_);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(toolBar_);
    layout->addLayout(body, 1);
}

void WatermarkListPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    if (!loaded_) loadWatermarks();
}

// --- state ---------------------------------------------------------------------------------

const ThumbnailImageList& WatermarkListPane::thumbnails() const {
    return model_->thumbnails();
}

QRect WatermarkListPane::tickBoxRect(int row) const {
    const QModelIndex index = model_->index(row, 0);
    if (thumbnailStyle_) {
        return static_cast<TickBoxAwareView<QListView>*>(thumbnailView_)->tickBoxRectAt(index);
    }
    return static_cast<TickBoxAwareView<QTreeView>*>(listView_)->tickBoxRectAt(index);
}

QAbstractItemView* WatermarkListPane::currentView() const {
    if (thumbnailStyle_) return thumbnailView_;
    return listView_;
}

QList<int> WatermarkListPane::selectedRows() const {
    QList<int> rows;
    for (const QModelIndex& index : listView_->selectionModel()->selectedIndexes()) {
        rows << index.row();
    }
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

int WatermarkListPane::firstSelectedRow() const {
    const QList<int> rows = selectedRows();
    return rows.isEmpty() ? -1 : rows.first();
}

bool WatermarkListPane::canEdit() const {
    return firstSelectedRow() >= 0;
}

bool WatermarkListPane::canMoveUp() const {
    return !thumbnailStyle_ && firstSelectedRow() > 0;
}

bool WatermarkListPane::canMoveDown() const {
    const int first = firstSelectedRow();
    return !thumbnailStyle_ && first >= 0 && first < list_.size() - 1;
}

void WatermarkListPane::updateState() {
    checkedCount_ = int(std::count_if(list_.cbegin(), list_.cend(),
                                      [](const CWatermarkData& e) { return e.WMOnCheck != 0; }));
    flags_.setHasCheckedWatermark(checkedCount_ > 0);

    const int first = firstSelectedRow();
    const bool selected = first >= 0;
    for (QAction* action : {actions_.edit, actions_.remove, actions_.copy, actions_.contextCheck}) {
        action->setEnabled(selected);
    }
    actions_.moveUp->setEnabled(canMoveUp());
    actions_.moveDown->setEnabled(canMoveDown());
    actions_.exportList->setEnabled(canExport());

    const QString checkedText = checkedCount_ == 0
                                    ? QStringLiteral("No Watermark(s) Checked")
                                    : QStringLiteral("%1 Watermark(s) Checked").arg(checkedCount_);
    const QString selectedText = selected ? watermarkItemText(list_.at(first)) : QString();
    if (checkedText != checkedText_ || selectedText != selectedText_) {
        checkedText_ = checkedText;
        selectedText_ = selectedText;
        emit statusTextsChanged(checkedText_, selectedText_);
    }
}

void WatermarkListPane::selectOnly(int row) {
    const QModelIndex index = model_->index(row, 0);
    listView_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    currentView()->scrollTo(index);
}

void WatermarkListPane::setThumbnailStyle(bool thumbnails) {
    thumbnailStyle_ = thumbnails;
    views_->setCurrentWidget(thumbnails ? static_cast<QWidget*>(thumbnailView_) : listView_);
    (thumbnails ? actions_.viewThumbnail : actions_.viewList)->setChecked(true);
    updateState();
}

// --- loading and thumbnails ----------------------------------------------------------------

void WatermarkListPane::loadWatermarks() {
    if (!loaded_) loadWatermarks(IniFile(folder_.runVariablesFile()));
}

void WatermarkListPane::loadWatermarks(const IniFile& runVariables) {
    if (loaded_) return;
    loaded_ = true;
    // No thumbnail is read here: each is read (or made) on the worker when its row shows.
    CWatermarkList grown = list_;
    WatermarkLoadOptions options;
    bool moved = false;
    options.sectionsMoved = &moved;
    LoadWatermarks(grown, runVariables, options);
    model_->takeGrownList(std::move(grown));
    // Later changes write single sections by the list's numbering: the file takes it first.
    if (moved) writeLibrary(WatermarkListChanges::from(0));
    updateState();
    // Once the window is shown: the preview of the ticked watermarks.
    QTimer::singleShot(0, this, &WatermarkListPane::refreshPreview);
}

int WatermarkListPane::thumbnailsAnswered() const {
    return thumbnailRequests_->answered();
}

QPixmap WatermarkListPane::thumbnailFor(const QModelIndex& index) {
    if (!index.isValid() || index.row() >= list_.size()) return {};
    const int key = list_.at(index.row()).ThumbIndex;
    const QPixmap picture = model_->thumbnails().picture(key);
    if (picture.isNull()) thumbnailRequests_->want(key);
    return picture;
}

bool WatermarkListPane::isThumbnailShown(int key) const {
    const int row = model_->rowOfKey(key);
    if (row < 0 || !thumbnailStyle_ || !thumbnailView_->isVisible()) return false;
    const QRect shown = thumbnailView_->viewport()->rect();
    return thumbnailView_->visualRect(model_->index(row, 0)).intersects(shown);
}

void WatermarkListPane::thumbnailArrived(int key, const QString& askedPath, const QString& path,
                                         const QImage& picture) {
    const int row = model_->rowOfKey(key);
    // The thumbnail of what the user has just made or edited completes that change.
    const bool completesEdit = editedThumbnails_.remove(key);
    if (row < 0) {
        // Made for an entry that has gone (deleted, or edited since): not wanted.
        if (path != askedPath) deleteThumbnailFile(path, folder_.imagesFolder());
        return;
    }
    model_->thumbnails().add(key, picture);
    if (list_.at(row).WMThumPath != path) {
        list_[row].WMThumPath = path;
        changedThumbnailPaths_.insert(key);
        if (completesEdit) writeLibrary({});
    }
    model_->rowChanged(row);
}

void WatermarkListPane::writeLibrary(WatermarkListChanges changes) {
    for (const int key : std::as_const(changedThumbnailPaths_)) {
        const int row = model_->rowOfKey(key);
        if (row >= 0) changes.entries.insert(row);
    }
    changedThumbnailPaths_.clear();
    writer_.post(list_, settings_, changes);
}

bool WatermarkListPane::saveLibraryAndSettings(QString* error) {
    // The whole file is written afresh: the paths waiting go with it.
    changedThumbnailPaths_.clear();
    return writer_.postAndWait(list_, settings_, WatermarkListChanges::everything(), error);
}

void WatermarkListPane::waitForLibraryWrites() {
    if (!changedThumbnailPaths_.isEmpty()) writeLibrary({});
    writer_.waitUntilWritten();
}

// --- ticks -------------------------------------------------------------------------------

void WatermarkListPane::setTick(int row, bool ticked) {
    if (row < 0 || row >= list_.size() || (list_.at(row).WMOnCheck != 0) == ticked) return;
    list_[row].WMOnCheck = ticked ? 1 : 0;
    // A command that ticks many rows saves, repaints and counts once, when it is done.
    if (bulk_) return;
    model_->rowChanged(row);
    {
        const QModelIndex index = model_->index(row, 0);
        QItemSelectionModel* selection = listView_->selectionModel();
        if (ticked) {
            selection->setCurrentIndex(index,
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        } else {
            selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
        writeLibrary(WatermarkListChanges::ofChecks({row}));
        refreshPreview();
    }
    updateState();
}

void WatermarkListPane::toggleSelectedCheck() {
    const int row = firstSelectedRow();
    if (row >= 0) setTick(row, list_.at(row).WMOnCheck == 0);
}

void WatermarkListPane::checkEveryEntry(bool ticked) {
    QSet<int> changed;
    bulk_ = true;
    for (int row = 0; row < list_.size(); ++row) {
        if ((list_.at(row).WMOnCheck != 0) == ticked) continue;
        setTick(row, ticked);
        changed.insert(row);
    }
    bulk_ = false;
    updateState();
    if (changed.isEmpty()) return;
    model_->rowsChanged(0, int(list_.size()) - 1);
    // One write for the whole command.
    writeLibrary(WatermarkListChanges::ofChecks(changed));
    refreshPreview();
}

void WatermarkListPane::checkAll() {
    checkEveryEntry(true);
}

void WatermarkListPane::uncheckAll() {
    checkEveryEntry(false);
}

// --- creating, copying, editing ------------------------------------------------------------

std::optional<CWatermarkData> WatermarkListPane::edit(const CWatermarkData& entry, int editIndex) {
    const std::optional<EditedWatermark> result =
        editWatermark(this, entry, list_, editIndex, previews_, folder_.imagesFolder());
    if (!result) return std::nullopt;
    CWatermarkData edited = takeOver(result->entry);
    if (!isWatermarkKind(edited.WMType())) return std::nullopt;
    // The shape and PDF editors have made the thumbnail already; the others' is made on the
    // worker once the entry is in the list. Either is read there.
    edited.WMThumPath = result->thumbPath;
    return edited;
}

void WatermarkListPane::takeNewEntry(CWatermarkData entry) {
    entry.WMOnCheck = 0;
    model_->appendEntry(std::move(entry));
    const int row = int(list_.size()) - 1;
    selectOnly(row);
    writeLibrary(WatermarkListChanges::from(row));
    updateState();
    editedThumbnails_.insert(list_.at(row).ThumbIndex);
    thumbnailRequests_->wantNow(list_.at(row).ThumbIndex);
}

void WatermarkListPane::createWatermark(int kind) {
    if (!isWatermarkKind(kind)) return;
    CWatermarkData fresh;
    fresh.SetType(kind);
    if (auto entry = edit(fresh, -1)) takeNewEntry(std::move(*entry));
}

void WatermarkListPane::copySelected() {
    const int row = firstSelectedRow();
    if (row < 0) return;
    CWatermarkData duplicate = list_.at(row);
    duplicate.setName(copyWatermarkName(list_, list_.at(row).WMName));
    duplicate.WMThumPath.clear();
    if (auto entry = edit(duplicate, -1)) takeNewEntry(std::move(*entry));
}

void WatermarkListPane::editSelected() {
    editRow(firstSelectedRow());
}

void WatermarkListPane::editRow(int row) {
    if (row < 0 || row >= list_.size()) return;
    std::optional<CWatermarkData> edited = edit(list_.at(row), row);
    if (!edited) return;
    const CWatermarkData& entry = list_.at(row);
    edited->WMOnCheck = entry.WMOnCheck;
    // Keys of a newer version stay with the watermark through the edit.
    edited->unknownKeyLines = entry.unknownKeyLines;
    // The old file goes, unless the new one took its name; and only from the images folder.
    if (entry.WMThumPath != edited->WMThumPath) {
        deleteThumbnailFile(entry.WMThumPath, folder_.imagesFolder());
    }
    // The row shows its kind's picture until the new thumbnail is made.
    changedThumbnailPaths_.remove(entry.ThumbIndex);
    model_->replaceEntry(row, std::move(*edited));
    writeLibrary(WatermarkListChanges::ofEntries({row}));
    updateState();
    editedThumbnails_.insert(list_.at(row).ThumbIndex);
    thumbnailRequests_->wantNow(list_.at(row).ThumbIndex);
    if (list_.at(row).WMOnCheck != 0) refreshPreview();
}

// --- deleting and moving -------------------------------------------------------------------

void WatermarkListPane::deleteSelected() {
    const QList<int> rows = selectedRows();
    if (rows.isEmpty()) return;
    if (!askYesNo(this, QStringLiteral("Are you sure you want to delete the watermark(s)?"))) {
        return;
    }
    bool tickedDeleted = false;
    for (int row : rows) {
        tickedDeleted = tickedDeleted || list_.at(row).WMOnCheck != 0;
        deleteThumbnailFile(list_.at(row).WMThumPath, folder_.imagesFolder());
    }
    model_->removeEntries(rows);
    // Sections beyond the new count stay in the file and are never read. A missing file is
    // written whole, settings included, as every other change does.
    writeLibrary(WatermarkListChanges::from(0));
    updateState();
    if (tickedDeleted) refreshPreview();
}

void WatermarkListPane::swapWithNeighbour(int offset) {
    const int row = firstSelectedRow();
    const int other = row + offset;
    if (thumbnailStyle_ || row < 0 || other < 0 || other >= list_.size()) return;
    bulk_ = true;
    model_->swapEntries(row, other);
    selectOnly(other);
    bulk_ = false;
    writeLibrary(WatermarkListChanges::ofEntries({row, other}));
    updateState();
    // The drawing order changes only when both are drawn.
    if (list_.at(row).WMOnCheck != 0 && list_.at(other).WMOnCheck != 0) refreshPreview();
}

void WatermarkListPane::moveUp() {
    swapWithNeighbour(-1);
}

void WatermarkListPane::moveDown() {
    swapWithNeighbour(1);
}

// --- import and export -------------------------------------------------------------------

void WatermarkListPane::importList() {
    QFileDialog dialog(this, QStringLiteral("Import checked watermark list"));
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilter(kListFilter);
    dialog.setDefaultSuffix(QStringLiteral("wlis"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString path = dialog.selectedFiles().constFirst();

    const int first = int(list_.size());
    CWatermarkList grown = list_;
    QString error;
    if (!LoadWatermarkListFile(grown, path, error)) {
        warn(this, QStringLiteral("The watermark list could not be imported: %1.").arg(error));
        return;
    }
    model_->takeGrownList(std::move(grown));
    listView_->selectionModel()->clearSelection();
    if (!list_.isEmpty()) currentView()->scrollTo(model_->index(int(list_.size()) - 1, 0));
    writeLibrary(WatermarkListChanges::from(first));
    updateState();
    refreshPreview();
}

void WatermarkListPane::exportList() {
    QFileDialog dialog(this, QStringLiteral("Export checked watermark list"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(kListFilter);
    dialog.setDefaultSuffix(QStringLiteral("wlis"));
    dialog.selectFile(QStringLiteral("New Watermark List.wlis"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    const QString chosen = dialog.selectedFiles().constFirst();
    if (ExportWatermarkList(list_, chosen).isEmpty()) {
        warn(this, QStringLiteral("The watermark list could not be written to %1.").arg(chosen));
    }
}

// --- preview and menus -----------------------------------------------------------------------

void WatermarkListPane::setPreviewDocument(int index) {
    previewDocument_ = index >= 0 && index < documents_.size() ? index : -1;
    refreshPreview();
}

void WatermarkListPane::forgetDocuments() {
    previews_.forgetDocuments();
    if (previewDocument_ == -1) return;
    previewDocument_ = -1;
    refreshPreview();
}

void WatermarkListPane::refreshPreview() {
    DocumentPreviewRequest request;
    request.documentIndex = previewDocument_ >= 0 && previewDocument_ < documents_.size()
                                ? previewDocument_
                                : kPreviewBlankPage;
    if (request.documentIndex >= 0) request.document = documents_[request.documentIndex];
    // Only the ticked ones are drawn: the others stay out of the request (and its copy).
    for (const CWatermarkData& entry : std::as_const(list_))
        if (entry.WMOnCheck != 0) request.watermarks.append(entry);
    request.settings = settings_;
    // As many pixels as the control shows, never fewer than the page's canvas.
    const QSize shown = preview_->pageArea().size() * preview_->devicePixelRatioF();
    request.pixelSize = shown.expandedTo(DocumentPreviewControl::kCanvasSize);
    previews_.requestDocumentPreview(kDocumentPreviewView, request);
    emit previewRefreshRequested();
}

void WatermarkListPane::showContextMenu(QAbstractItemView* view, const QPoint& position) {
    updateState();
    contextMenu_->popup(view->viewport()->mapToGlobal(position));
}

}  // namespace vellora::ui
