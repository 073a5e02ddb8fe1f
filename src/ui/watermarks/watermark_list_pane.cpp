#include "ui/watermarks/watermark_list_pane.h"

#include <QAction>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QListView>
#include <QMenu>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>
#include <QVBoxLayout>

#include "model/ini_file.h"
#include "preview/preview_service.h"
#include "ui/common/message_boxes.h"
#include "ui/common/run_flags.h"
#include "ui/editors/watermark_editor_launcher.h"
#include "ui/editors/watermark_kind_editors.h"
#include "ui/watermarks/document_preview_control.h"
#include "ui/watermarks/watermark_list_file_dialog.h"
#include "ui/watermarks/watermark_list_model.h"
#include "ui/watermarks/watermark_preview_feed.h"
#include "ui/watermarks/watermark_thumbnail_feed.h"

namespace vellora::ui {

namespace {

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

WatermarkListPane::WatermarkListPane(WatermarkLibrary& library, const CPDFDocmentsList& documents,
                                     RunFlags& flags, PreviewService& previews, QWidget* parent)
    : QWidget(parent),
      library_(library),
      documents_(documents),
      flags_(flags),
      previews_(previews) {
    model_ = new WatermarkListModel(library_, this);
    connect(model_, &WatermarkListModel::tickToggled, this, &WatermarkListPane::setTick);
    thumbnailFeed_ = new WatermarkThumbnailFeed(library_, *model_, previews_, this);
    createActions();
    buildLayout();
    updateState();
}

WatermarkListPane::~WatermarkListPane() {
    // The views go first: while the window closes they would still ask this pane's members.
    delete views_;
}

void WatermarkListPane::createActions() {
    actions_ = makeWatermarkListActions(this);
    const Actions& a = actions_;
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

void WatermarkListPane::connectView(QAbstractItemView* view) {
    // Delete belongs to the list that has the focus: the document list has its own.
    actions_.remove->setShortcutContext(Qt::WidgetShortcut);
    view->addAction(actions_.remove);
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { editRow(index.row()); });
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& position) { showContextMenu(view, position); });
}

void WatermarkListPane::buildLayout() {
    toolBar_ = makeWatermarkToolBar(actions_, this);
    views_ = new WatermarkListViews(
        model_, [this](const QModelIndex& index) { return thumbnailFeed_->pictureFor(index); },
        this);
    thumbnailFeed_->setView(views_->thumbnailView());
    connectView(views_->listView());
    connectView(views_->thumbnailView());
    connect(views_->listView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateState(); });
    connect(model_, &QAbstractItemModel::rowsRemoved, this, [this] { updateState(); });

    preview_ = new DocumentPreviewControl(this);
    preview_->setFixedWidth(DocumentPreviewControl::kCanvasSize.width() + 2);
    previewFeed_ = new WatermarkPreviewFeed(library_, documents_, previews_, *preview_, this);
    connect(previewFeed_, &WatermarkPreviewFeed::refreshRequested, this,
            &WatermarkListPane::previewRefreshRequested);

    contextMenu_ = makeWatermarkContextMenu(actions_, this);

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
    loadWatermarks();
}

// --- state ---------------------------------------------------------------------------------

const ThumbnailImageList& WatermarkListPane::thumbnails() const {
    return model_->thumbnails();
}

bool WatermarkListPane::canEdit() const {
    return views_->firstSelectedRow() >= 0;
}

bool WatermarkListPane::canMoveUp() const {
    return !isThumbnailStyle() && views_->firstSelectedRow() > 0;
}

bool WatermarkListPane::canMoveDown() const {
    const int first = views_->firstSelectedRow();
    return !isThumbnailStyle() && first >= 0 && first < library_.size() - 1;
}

void WatermarkListPane::updateState() {
    checkedCount_ = library_.checkedCount();
    flags_.setHasCheckedWatermark(checkedCount_ > 0);

    const int first = views_->firstSelectedRow();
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
    const QString selectedText = selected ? watermarkItemText(library_.at(first)) : QString();
    if (checkedText != checkedText_ || selectedText != selectedText_) {
        checkedText_ = checkedText;
        selectedText_ = selectedText;
        emit statusTextsChanged(checkedText_, selectedText_);
    }
}

void WatermarkListPane::setThumbnailStyle(bool thumbnails) {
    views_->setThumbnailStyle(thumbnails);
    (thumbnails ? actions_.viewThumbnail : actions_.viewList)->setChecked(true);
    updateState();
}

// --- loading and thumbnails ----------------------------------------------------------------

void WatermarkListPane::loadWatermarks() {
    if (!library_.isLoaded()) loadWatermarks(IniFile(library_.folder().runVariablesFile()));
}

void WatermarkListPane::loadWatermarks(const IniFile& runVariables) {
    if (library_.isLoaded()) return;
    // No thumbnail is read here: each is read (or made) on the worker when its row shows.
    library_.load(runVariables);
    updateState();
    // Once the window is shown: the preview of the ticked watermarks.
    QTimer::singleShot(0, this, &WatermarkListPane::refreshPreview);
}

int WatermarkListPane::thumbnailsAnswered() const {
    return thumbnailFeed_->answered();
}

// --- ticks -------------------------------------------------------------------------------

void WatermarkListPane::setTick(int row, bool ticked) {
    if (!library_.setTick(row, ticked)) return;
    views_->setRowSelected(row, ticked);
    refreshPreview();
    updateState();
}

void WatermarkListPane::toggleSelectedCheck() {
    const int row = views_->firstSelectedRow();
    if (row >= 0) setTick(row, library_.at(row).WMOnCheck == 0);
}

void WatermarkListPane::checkEveryEntry(bool ticked) {
    // One write, one repaint and one preview for the whole command.
    const bool changed = library_.setEveryTick(ticked) > 0;
    updateState();
    if (changed) refreshPreview();
}

// --- creating, copying, editing ------------------------------------------------------------

std::optional<CWatermarkData> WatermarkListPane::edit(const CWatermarkData& entry, int editIndex) {
    const std::optional<EditedWatermark> result = editWatermark(
        this, entry, library_.list(), editIndex, previews_, library_.folder().imagesFolder());
    if (!result) return std::nullopt;
    CWatermarkData edited = takeOver(result->entry);
    if (!isWatermarkKind(edited.WMType())) return std::nullopt;
    // The shape and PDF editors have made the thumbnail already; the others' is made on the
    // worker once the entry is in the list. Either is read there.
    edited.WMThumPath = result->thumbPath;
    return edited;
}

void WatermarkListPane::showEdited(int row) {
    views_->selectOnly(row);
    updateState();
    thumbnailFeed_->wantNow(row);
}

void WatermarkListPane::createWatermark(int kind) {
    if (!isWatermarkKind(kind)) return;
    CWatermarkData fresh;
    fresh.SetType(kind);
    if (auto entry = edit(fresh, -1)) showEdited(library_.add(std::move(*entry)));
}

void WatermarkListPane::copySelected() {
    const int row = views_->firstSelectedRow();
    if (row < 0) return;
    if (auto entry = edit(library_.duplicateOf(row), -1)) {
        showEdited(library_.add(std::move(*entry)));
    }
}

void WatermarkListPane::editRow(int row) {
    if (row < 0 || row >= library_.size()) return;
    std::optional<CWatermarkData> edited = edit(library_.at(row), row);
    if (!edited) return;
    library_.replace(row, std::move(*edited));
    updateState();
    thumbnailFeed_->wantNow(row);
    if (library_.at(row).WMOnCheck != 0) refreshPreview();
}

// --- deleting and moving -------------------------------------------------------------------

void WatermarkListPane::deleteSelected() {
    const QList<int> rows = views_->selectedRows();
    if (rows.isEmpty()) return;
    if (!askYesNo(this, QStringLiteral("Are you sure you want to delete the watermark(s)?"))) {
        return;
    }
    const bool tickedDeleted = library_.remove(rows);
    updateState();
    if (tickedDeleted) refreshPreview();
}

void WatermarkListPane::swapWithNeighbour(int offset) {
    const int row = views_->firstSelectedRow();
    const int other = row + offset;
    if (isThumbnailStyle() || row < 0 || other < 0 || other >= library_.size()) return;
    library_.swap(row, other);
    views_->selectOnly(other);
    updateState();
    // The drawing order changes only when both are drawn.
    if (library_.at(row).WMOnCheck != 0 && library_.at(other).WMOnCheck != 0) refreshPreview();
}

// --- import and export -------------------------------------------------------------------

void WatermarkListPane::importList() {
    const QString path = askWatermarkListFile(this, QFileDialog::AcceptOpen);
    if (path.isEmpty()) return;
    QString error;
    if (library_.importList(path, &error) < 0) {
        warn(this, QStringLiteral("The watermark list could not be imported: %1.").arg(error));
        return;
    }
    views_->clearSelection();
    if (library_.size() > 0) currentView()->scrollTo(model_->index(library_.size() - 1, 0));
    updateState();
    refreshPreview();
}

void WatermarkListPane::exportList() {
    const QString chosen = askWatermarkListFile(this, QFileDialog::AcceptSave);
    if (!chosen.isEmpty() && library_.exportChecked(chosen).isEmpty()) {
        warn(this, QStringLiteral("The watermark list could not be written to %1.").arg(chosen));
    }
}

// --- preview and menus -----------------------------------------------------------------------

void WatermarkListPane::showContextMenu(QAbstractItemView* view, const QPoint& position) {
    updateState();
    contextMenu_->popup(view->viewport()->mapToGlobal(position));
}

}  // namespace vellora::ui
