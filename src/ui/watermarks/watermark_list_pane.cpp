#include "ui/watermarks/watermark_list_pane.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QFileInfo>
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

#include "model/thumbnail_files.h"
#include "model/watermark_list_store.h"
#include "preview/preview_service.h"
#include "shell/run_variables_file.h"
#include "ui/common/command_action.h"
#include "ui/common/message_boxes.h"
#include "ui/common/run_flags.h"
#include "ui/editors/watermark_editor_launcher.h"
#include "ui/watermarks/document_preview_control.h"
#include "ui/watermarks/thumbnail_image_list.h"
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
    switch (edited.WMType) {
        case kTextKind:
            if (edited.pText) entry.SetText(*edited.pText);
            break;
        case kDateTimeKind:
            if (edited.pDateTime) entry.SetDateTime(*edited.pDateTime);
            break;
        case kImageKind:
            if (edited.pImage) entry.SetImage(*edited.pImage);
            break;
        case kPdfKind:
            if (edited.pPDF) entry.SetPDF(*edited.pPDF);
            break;
        case kShapeKind:
            if (edited.pShape) entry.SetShape(*edited.pShape);
            break;
        default:
            break;
    }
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
      previews_(previews) {
    model_ = new WatermarkListModel(list_, this);
    connect(model_, &WatermarkListModel::tickToggled, this, &WatermarkListPane::setTick);
    connect(&previews_, &PreviewService::pictureReady, this,
            [this](int view, quint64, const QImage& picture) {
                if (view == kPreviewView) preview_->setPicture(picture);
            });
    connect(&previews_, &PreviewService::thumbnailReady, this,
            &WatermarkListPane::thumbnailArrived);
    createActions();
    buildLayout();
    updateState();
}

WatermarkListPane::~WatermarkListPane() {
    // The views go first: while the window closes they would still ask this pane's members.
    delete views_;
}

void WatermarkListPane::createActions() {
    Actions& a = actions_;
    a.newText = makeCommandAction(this, QStringLiteral("New Text Watermark"),
                                  QStringLiteral("New Text Watermark"), picture("kind-text"));
    a.newDateTime = makeCommandAction(this, QStringLiteral("New Dynamic DateTime Watermark"),
                                      QStringLiteral("New Dynamic Datetime Watermark"),
                                      picture("kind-datetime"));
    a.newImage = makeCommandAction(this, QStringLiteral("New Image Watermark"),
                                   QStringLiteral("New Image Watermark"), picture("kind-image"));
    a.newPdf = makeCommandAction(this, QStringLiteral("New PDF Watermark"),
                                 QStringLiteral("New PDF Watermark"), picture("kind-pdf"));
    a.newShape = makeCommandAction(this, QStringLiteral("New Shape Watermark"),
                                   QStringLiteral("New Shape Watermark"), picture("kind-shape"));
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
    createMenu_->addActions({a.newText, a.newDateTime, a.newImage, a.newPdf, a.newShape});
    createMenu_->addSeparator();
    createMenu_->addAction(a.copy);
    a.createMenu->setMenu(createMenu_);
    viewStyleMenu_ = new QMenu(QStringLiteral("View Style"), this);
    viewStyleMenu_->addActions({a.viewList, a.viewThumbnail});
    a.viewStyleMenu->setMenu(viewStyleMenu_);

    const std::pair<QAction*, int> kinds[] = {{a.newText, kTextKind},
                                              {a.newDateTime, kDateTimeKind},
                                              {a.newImage, kImageKind},
                                              {a.newPdf, kPdfKind},
                                              {a.newShape, kShapeKind}};
    for (const auto& [action, kind] : kinds) {
        connect(action, &QAction::triggered, this, [this, kind = kind] { createWatermark(kind); });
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
    thumbnailView_->setItemDelegate(
        new WatermarkItemDelegate(WatermarkItemDelegate::Style::Thumbnails, thumbnailView_));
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
    const QString selectedText = selected ? watermarkItemText(list_[first]) : QString();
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
    if (loaded_) return;
    loaded_ = true;
    CWatermarkList grown = list_;
    QList<QString> toRender;
    WatermarkLoadOptions options;
    options.ensureThumbnail = [&](CWatermarkData& entry) { showThumbnail(entry, toRender); };
    bool moved = false;
    options.sectionsMoved = &moved;
    LoadWatermarks(grown, folder_.runVariablesFile(), options);
    model_->takeGrownList(std::move(grown));
    // Later changes write single sections by the list's numbering: the file takes it first.
    if (moved) SaveWatermarkList(list_, folder_.runVariablesFile(), false);
    requestThumbnails(toRender);
    updateState();
    // Once the window is shown: the preview of the ticked watermarks.
    QTimer::singleShot(0, this, &WatermarkListPane::refreshPreview);
}

void WatermarkListPane::showThumbnail(CWatermarkData& entry, QList<QString>& toRender) {
    entry.ThumbIndex = model_->thumbnails().add(entry.WMThumPath);
    // A missing or unreadable picture is made again on the worker.
    if (entry.ThumbIndex < 0) toRender << entry.WMName;
}

void WatermarkListPane::requestThumbnails(const QList<QString>& names) {
    CWatermarkList entries;
    QStringList asked;
    for (const QString& name : names) {
        const int row = findByName(list_, name);
        if (row < 0) continue;
        entries << list_[row];
        asked << list_[row].WMName;
    }
    if (entries.isEmpty()) return;
    const quint64 generation = previews_.requestThumbnails(entries, folder_.imagesFolder());
    thumbnailRequests_.insert(generation, asked);
    for (const QString& name : asked) newestThumbnail_.insert(name.toCaseFolded(), generation);
}

void WatermarkListPane::thumbnailArrived(quint64 generation, int index, const QString& path,
                                         const QImage& picture) {
    const QStringList names = thumbnailRequests_.value(generation);
    if (index == names.size() - 1) thumbnailRequests_.remove(generation);
    if (index < 0 || index >= names.size()) return;
    const QString key = names[index].toCaseFolded();
    const int row = findByName(list_, names[index]);
    // Made for an entry that is gone, or for one that has asked again since: not wanted.
    if (row < 0 || newestThumbnail_.value(key) != generation) {
        if (row < 0 || path != list_[row].WMThumPath) {
            deleteThumbnailFile(path, folder_.imagesFolder());
        }
        return;
    }
    newestThumbnail_.remove(key);
    CWatermarkData& entry = list_[row];
    const int pictureIndex = model_->thumbnails().add(picture);
    if (pictureIndex >= 0) entry.ThumbIndex = pictureIndex;
    if (entry.WMThumPath != path) {
        entry.WMThumPath = path;
        SaveWatermarkOrRebuild(list_, settings_, folder_.runVariablesFile(), row);
    }
    model_->rowChanged(row);
}

// --- ticks -------------------------------------------------------------------------------

void WatermarkListPane::saveCheck(int row) {
    SaveWatermarkCheckOrRebuild(list_, settings_, folder_.runVariablesFile(), row);
}

void WatermarkListPane::setTick(int row, bool ticked) {
    if (row < 0 || row >= list_.size() || (list_[row].WMOnCheck != 0) == ticked) return;
    list_[row].WMOnCheck = ticked ? 1 : 0;
    model_->rowChanged(row);
    if (!bulk_) {
        const QModelIndex index = model_->index(row, 0);
        QItemSelectionModel* selection = listView_->selectionModel();
        if (ticked) {
            selection->setCurrentIndex(index,
                                       QItemSelectionModel::Select | QItemSelectionModel::Rows);
        } else {
            selection->select(index, QItemSelectionModel::Deselect | QItemSelectionModel::Rows);
        }
        saveCheck(row);
        refreshPreview();
    }
    updateState();
}

void WatermarkListPane::toggleSelectedCheck() {
    const int row = firstSelectedRow();
    if (row >= 0) setTick(row, list_[row].WMOnCheck == 0);
}

void WatermarkListPane::checkEveryEntry(bool ticked) {
    bool changed = false;
    bulk_ = true;
    for (int row = 0; row < list_.size(); ++row) {
        if ((list_[row].WMOnCheck != 0) == ticked) continue;
        setTick(row, ticked);
        saveCheck(row);
        changed = true;
    }
    bulk_ = false;
    updateState();
    if (changed) refreshPreview();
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
    if (!isWatermarkKind(edited.WMType)) return std::nullopt;
    // The shape and PDF editors have made the thumbnail already; the others' is made on the
    // worker once the entry is in the list.
    edited.WMThumPath = result->thumbPath;
    edited.ThumbIndex = model_->thumbnails().add(result->thumbPath);
    return edited;
}

void WatermarkListPane::takeNewEntry(CWatermarkData entry) {
    entry.WMOnCheck = 0;
    const QString name = entry.WMName;
    const bool needsThumbnail = entry.ThumbIndex < 0;
    CWatermarkList grown = list_;
    grown.append(std::move(entry));
    model_->takeGrownList(std::move(grown));
    const int row = int(list_.size()) - 1;
    selectOnly(row);
    AppendWatermarksOrRebuild(list_, settings_, folder_.runVariablesFile(), row);
    updateState();
    if (needsThumbnail) requestThumbnails({name});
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
    CWatermarkData duplicate = list_[row];
    duplicate.setName(copyWatermarkName(list_, list_[row].WMName));
    duplicate.WMThumPath.clear();
    duplicate.ThumbIndex = -1;
    if (auto entry = edit(duplicate, -1)) takeNewEntry(std::move(*entry));
}

void WatermarkListPane::editSelected() {
    editRow(firstSelectedRow());
}

void WatermarkListPane::editRow(int row) {
    if (row < 0 || row >= list_.size()) return;
    std::optional<CWatermarkData> edited = edit(list_[row], row);
    if (!edited) return;
    CWatermarkData& entry = list_[row];
    edited->WMOnCheck = entry.WMOnCheck;
    // Keys of a newer version stay with the watermark through the edit.
    edited->unknownKeyLines = entry.unknownKeyLines;
    const bool needsThumbnail = edited->ThumbIndex < 0;
    // The old picture shows until the new one is made.
    if (needsThumbnail) edited->ThumbIndex = entry.ThumbIndex;
    // The old file goes, unless the new one took its name; and only from the images folder.
    if (entry.WMThumPath != edited->WMThumPath) {
        deleteThumbnailFile(entry.WMThumPath, folder_.imagesFolder());
    }
    entry = std::move(*edited);
    model_->rowChanged(row);
    SaveWatermarkOrRebuild(list_, settings_, folder_.runVariablesFile(), row);
    updateState();
    if (needsThumbnail) requestThumbnails({entry.WMName});
    if (entry.WMOnCheck != 0) refreshPreview();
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
        tickedDeleted = tickedDeleted || list_[row].WMOnCheck != 0;
        deleteThumbnailFile(list_[row].WMThumPath, folder_.imagesFolder());
    }
    model_->removeEntries(rows);
    const QString runVariables = folder_.runVariablesFile();
    // Sections beyond the new count stay in the file and are never read. A missing file is
    // written whole, settings included, as every other change does.
    if (QFileInfo::exists(runVariables)) {
        SaveWatermarkList(list_, runVariables, false);
    } else {
        SaveRunVariables(list_, settings_, runVariables);
    }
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
    const QString runVariables = folder_.runVariablesFile();
    if (!SaveWatermark(list_, row, runVariables) || !SaveWatermark(list_, other, runVariables)) {
        SaveRunVariables(list_, settings_, runVariables);
    }
    updateState();
    // The drawing order changes only when both are drawn.
    if (list_[row].WMOnCheck != 0 && list_[other].WMOnCheck != 0) refreshPreview();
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
    QList<QString> toRender;
    WatermarkLoadOptions options;
    options.ensureThumbnail = [&](CWatermarkData& entry) { showThumbnail(entry, toRender); };
    QString error;
    if (!LoadWatermarkListFile(grown, path, error, options)) {
        warn(this, QStringLiteral("The watermark list could not be imported: %1.").arg(error));
        return;
    }
    model_->takeGrownList(std::move(grown));
    listView_->selectionModel()->clearSelection();
    if (!list_.isEmpty()) currentView()->scrollTo(model_->index(int(list_.size()) - 1, 0));
    AppendWatermarksOrRebuild(list_, settings_, folder_.runVariablesFile(), first);
    requestThumbnails(toRender);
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
    request.documentIndex =
        previewDocument_ >= 0 && previewDocument_ < documents_.size() ? previewDocument_ : -1;
    if (request.documentIndex >= 0) request.document = documents_[request.documentIndex];
    request.watermarks = list_;
    request.settings = settings_;
    // As many pixels as the control shows, never fewer than the page's canvas.
    const QSize shown = preview_->pageArea().size() * preview_->devicePixelRatioF();
    request.pixelSize = shown.expandedTo(DocumentPreviewControl::kCanvasSize);
    previews_.requestDocumentPreview(kPreviewView, request);
    emit previewRefreshRequested();
}

void WatermarkListPane::showContextMenu(QAbstractItemView* view, const QPoint& position) {
    updateState();
    contextMenu_->popup(view->viewport()->mapToGlobal(position));
}

}  // namespace vellora::ui
