/*
 * Ties the watermark library to the pane's two views, its tool bar, its context menu and the
 * document preview. Each command first changes the library, which drives the model through its
 * signals. The pane then reselects rows and calls updateState to refresh the enabled commands, the
 * run flag and the status texts. It asks the preview feed to rebuild whenever a ticked watermark
 * may now look different. The constructor makes the model and the thumbnail feed before the
 * actions and the layout, because buildLayout gives the views a picture source that reads through
 * the feed; the list is loaded on first show unless that was done earlier.
 */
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
    // Only kind records are taken over; any other alternative in the variant leaves the entry as
    // default-made, and edit() then checks its kind.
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
      m_library(library),
      m_documents(documents),
      m_flags(flags),
      m_previews(previews) {
    // The thumbnail feed is built on the model, so the model comes first. Both must exist before
    // buildLayout, whose thumbnail delegate asks the feed for pictures.
    m_model = new WatermarkListModel(m_library, this);
    connect(m_model, &WatermarkListModel::tickToggled, this, &WatermarkListPane::setTick);
    m_thumbnailFeed = new WatermarkThumbnailFeed(m_library, *m_model, m_previews, this);
    createActions();
    buildLayout();
    // Sets the first enabled states: with nothing selected, Edit, Delete, Copy and Check Watermark
    // are off.
    updateState();
}

WatermarkListPane::~WatermarkListPane() {
    // The views go first: while the window closes they would still ask this pane's members.
    delete m_views;
}

void WatermarkListPane::createActions() {
    m_actions = makeWatermarkListActions(this);
    const Actions& a = m_actions;
    // The kind code is the action's position in newWatermark, so action k creates an entry of kind
    // k.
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
    m_actions.remove->setShortcutContext(Qt::WidgetShortcut);
    view->addAction(m_actions.remove);
    // A double click opens the editor of the clicked row; editRow ignores the row -1 of an invalid
    // index.
    connect(view, &QAbstractItemView::doubleClicked, this,
            [this](const QModelIndex& index) { editRow(index.row()); });
    connect(view, &QWidget::customContextMenuRequested, this,
            [this, view](const QPoint& position) { showContextMenu(view, position); });
}

void WatermarkListPane::buildLayout() {
    m_toolBar = makeWatermarkToolBar(m_actions, this);
    m_views = new WatermarkListViews(
        m_model, [this](const QModelIndex& index) { return m_thumbnailFeed->pictureFor(index); },
        this);
    m_thumbnailFeed->setView(m_views->thumbnailView());
    connectView(m_views->listView());
    connectView(m_views->thumbnailView());
    // Both views share the list view's selection model, set up by WatermarkListViews, so this one
    // connection covers selections made in either view.
    connect(m_views->listView()->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this] { updateState(); });
    // Rows removed from the model can change the selection and the checked count without a
    // selectionChanged signal, so removals refresh the state as well.
    connect(m_model, &QAbstractItemModel::rowsRemoved, this, [this] { updateState(); });

    m_preview = new DocumentPreviewControl(this);
    m_preview->setFixedWidth(DocumentPreviewControl::kCanvasSize.width() + 2);
    m_previewFeed = new WatermarkPreviewFeed(m_library, m_documents, m_previews, *m_preview, this);
    connect(m_previewFeed, &WatermarkPreviewFeed::refreshRequested, this,
            &WatermarkListPane::previewRefreshRequested);

    m_contextMenu = makeWatermarkContextMenu(m_actions, this);

    auto* body = new QHBoxLayout;
    body->setContentsMargins(0, 0, 4, 4);
    body->addWidget(m_views, 1);
    body->addWidget(m_preview);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_toolBar);
    layout->addLayout(body, 1);
}

void WatermarkListPane::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // loadWatermarks runs on every show but does nothing once the library is loaded, so only the
    // first show reads the file.
    loadWatermarks();
}

// --- state ---------------------------------------------------------------------------------

const ThumbnailImageList& WatermarkListPane::thumbnails() const {
    return m_model->thumbnails();
}

bool WatermarkListPane::canEdit() const {
    return m_views->firstSelectedRow() >= 0;
}

bool WatermarkListPane::canMoveUp() const {
    // Moving is offered only in list style, and row 0 cannot move up.
    return !isThumbnailStyle() && m_views->firstSelectedRow() > 0;
}

bool WatermarkListPane::canMoveDown() const {
    const int first = m_views->firstSelectedRow();
    // With 5 entries, a first selected row of 3 can move down (3 < 4) and row 4 cannot.
    return !isThumbnailStyle() && first >= 0 && first < m_library.size() - 1;
}

void WatermarkListPane::updateState() {
    // The count is read from the library on every call and kept for checkedCount() and
    // canExport(), so Export is enabled only while at least one watermark is ticked.
    m_checkedCount = m_library.checkedCount();
    m_flags.setHasCheckedWatermark(m_checkedCount > 0);

    const int first = m_views->firstSelectedRow();
    const bool selected = first >= 0;
    for (QAction* action :
         {m_actions.edit, m_actions.remove, m_actions.copy, m_actions.contextCheck}) {
        action->setEnabled(selected);
    }
    m_actions.moveUp->setEnabled(canMoveUp());
    m_actions.moveDown->setEnabled(canMoveDown());
    m_actions.exportList->setEnabled(canExport());

    const QString checkedText = m_checkedCount == 0
                                    ? tr("No Watermark(s) Checked")
                                    : tr("%1 Watermark(s) Checked").arg(m_checkedCount);
    const QString selectedText = selected ? watermarkItemText(m_library.at(first)) : QString();
    // statusTextsChanged is emitted only when either text differs from the pair last sent, so
    // repeated calls with nothing changed stay silent.
    if (checkedText != m_checkedText || selectedText != m_selectedText) {
        m_checkedText = checkedText;
        m_selectedText = selectedText;
        emit statusTextsChanged(m_checkedText, m_selectedText);
    }
}

void WatermarkListPane::setThumbnailStyle(bool thumbnails) {
    m_views->setThumbnailStyle(thumbnails);
    (thumbnails ? m_actions.viewThumbnail : m_actions.viewList)->setChecked(true);
    // The style decides whether moving is allowed, so the enabled states are refreshed.
    updateState();
}

// --- loading and thumbnails ----------------------------------------------------------------

void WatermarkListPane::loadWatermarks() {
    // The run-variables file named by the library folder is read only while the library is not
    // loaded yet.
    if (!m_library.isLoaded()) loadWatermarks(IniFile(m_library.folder().runVariablesFile()));
}

void WatermarkListPane::loadWatermarks(const IniFile& runVariables) {
    if (m_library.isLoaded()) return;
    // No thumbnail is read here: each is read (or made) on the worker when its row shows.
    m_library.load(runVariables);
    updateState();
    // Once the window is shown: the preview of the ticked watermarks.
    QTimer::singleShot(0, this, &WatermarkListPane::refreshPreview);
}

int WatermarkListPane::thumbnailsAnswered() const {
    return m_thumbnailFeed->answered();
}

// --- ticks -------------------------------------------------------------------------------

void WatermarkListPane::setTick(int row, bool ticked) {
    // When the library returns false, nothing else follows: no selection change, no preview, no
    // state update.
    if (!m_library.setTick(row, ticked)) return;
    // Ticking a row also selects it and unticking deselects it, leaving the rest of the selection
    // as it was; the preview is rebuilt because the ticked set changed.
    m_views->setRowSelected(row, ticked);
    refreshPreview();
    updateState();
}

void WatermarkListPane::toggleSelectedCheck() {
    const int row = m_views->firstSelectedRow();
    // Flips the first selected row: a WMOnCheck of 0 asks for ticked, any other value asks for
    // unticked.
    if (row >= 0) setTick(row, m_library.at(row).WMOnCheck == 0);
}

void WatermarkListPane::checkEveryEntry(bool ticked) {
    // One write, one repaint and one preview for the whole command.
    const bool changed = m_library.setEveryTick(ticked) > 0;
    updateState();
    if (changed) refreshPreview();
}

// --- creating, copying, editing ------------------------------------------------------------

std::optional<CWatermarkData> WatermarkListPane::edit(const CWatermarkData& entry, int editIndex) {
    // Create and copy pass -1 as editIndex, while editRow passes the row being edited. The editor
    // also gets the whole list and the images folder.
    const std::optional<EditedWatermark> result = editWatermark(
        this, entry, m_library.list(), editIndex, m_previews, m_library.folder().imagesFolder());
    // Cancel gives nothing, and so does a returned record whose kind is not a watermark kind; in
    // both cases nothing is added or replaced.
    if (!result) return std::nullopt;
    CWatermarkData edited = takeOver(result->entry);
    if (!isWatermarkKind(edited.WMType())) return std::nullopt;
    // The shape and PDF editors have made the thumbnail already; the others' is made on the
    // worker once the entry is in the list. Either is read there.
    edited.WMThumPath = result->thumbPath;
    return edited;
}

void WatermarkListPane::showEdited(int row) {
    m_views->selectOnly(row);
    updateState();
    m_thumbnailFeed->wantNow(row);
}

void WatermarkListPane::createWatermark(int kind) {
    if (!isWatermarkKind(kind)) return;
    CWatermarkData fresh;
    fresh.SetType(kind);
    // The entry is added only after OK. add returns the new row, which is then selected alone.
    if (auto entry = edit(fresh, -1)) showEdited(m_library.add(std::move(*entry)));
}

void WatermarkListPane::copySelected() {
    const int row = m_views->firstSelectedRow();
    if (row < 0) return;
    // The duplicate goes through the editor as a new entry; cancelling it leaves the list
    // unchanged.
    if (auto entry = edit(m_library.duplicateOf(row), -1)) {
        showEdited(m_library.add(std::move(*entry)));
    }
}

void WatermarkListPane::editRow(int row) {
    // Guards against row -1 from a double click on empty space and against rows no longer in the
    // list.
    if (row < 0 || row >= m_library.size()) return;
    std::optional<CWatermarkData> edited = edit(m_library.at(row), row);
    if (!edited) return;
    m_library.replace(row, std::move(*edited));
    updateState();
    m_thumbnailFeed->wantNow(row);
    // The entry is read back after replace, and the preview is rebuilt only if it is ticked.
    if (m_library.at(row).WMOnCheck != 0) refreshPreview();
}

// --- deleting and moving -------------------------------------------------------------------

void WatermarkListPane::deleteSelected() {
    // The views return the rows sorted and without duplicates, one per selected row, whatever the
    // number of columns.
    const QList<int> rows = m_views->selectedRows();
    if (rows.isEmpty()) return;
    if (!askYesNo(this, tr("Are you sure you want to delete the watermark(s)?"))) {
        return;
    }
    // remove reports whether a ticked entry was among those deleted, and only then is the preview
    // rebuilt.
    const bool tickedDeleted = m_library.remove(rows);
    updateState();
    if (tickedDeleted) refreshPreview();
}

void WatermarkListPane::swapWithNeighbour(int offset) {
    const int row = m_views->firstSelectedRow();
    const int other = row + offset;
    // Example: row 2 with offset -1 swaps with row 1. Row 0 moving up, the last row moving down,
    // or any move in thumbnail style does nothing.
    if (isThumbnailStyle() || row < 0 || other < 0 || other >= m_library.size()) return;
    m_library.swap(row, other);
    // The selection follows the moved entry to its new row.
    m_views->selectOnly(other);
    updateState();
    // The drawing order changes only when both are drawn.
    if (m_library.at(row).WMOnCheck != 0 && m_library.at(other).WMOnCheck != 0) refreshPreview();
}

// --- import and export -------------------------------------------------------------------

void WatermarkListPane::importList() {
    const QString path = askWatermarkListFile(this, QFileDialog::AcceptOpen);
    if (path.isEmpty()) return;
    QString error;
    // A negative result is a failure whose reason is in error. On success the selection is cleared
    // and the view scrolls to the last row.
    if (m_library.importList(path, &error) < 0) {
        warn(this, tr("The watermark list could not be imported: %1.").arg(error));
        return;
    }
    m_views->clearSelection();
    // The size check keeps an empty list from asking for row -1.
    if (m_library.size() > 0) currentView()->scrollTo(m_model->index(m_library.size() - 1, 0));
    updateState();
    refreshPreview();
}

void WatermarkListPane::exportList() {
    const QString chosen = askWatermarkListFile(this, QFileDialog::AcceptSave);
    // An empty return from exportChecked counts as a failure. Cancelling the dialog writes nothing
    // and shows no warning.
    if (!chosen.isEmpty() && m_library.exportChecked(chosen).isEmpty()) {
        warn(this, tr("The watermark list could not be written to %1.").arg(chosen));
    }
}

// --- preview and menus -----------------------------------------------------------------------

void WatermarkListPane::showContextMenu(QAbstractItemView* view, const QPoint& position) {
    // The enabled states are brought up to date before the menu opens. The menu appears at the
    // click, mapped from the viewport to the screen.
    updateState();
    m_contextMenu->popup(view->viewport()->mapToGlobal(position));
}

}  // namespace vellora::ui
