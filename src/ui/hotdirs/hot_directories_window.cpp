/*
 * Runs the Hot Directories window: the list of watched folders, the buttons that change it, and a
 * log of what happened to each file. Row i of m_entries and top-level item i of the folder tree
 * always describe the same folder. Each entry also has a key that never changes and names its
 * watcher in the HotWatchSet. Any change to the list is saved to the list file first; memory and
 * tree are updated only if that save succeeds. Signals from the watch set carry a key, and that
 * key is mapped back to the current row.
 */
#include "ui/hotdirs/hot_directories_window.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <memory>

#include "hotdirs/hot_journal.h"
#include "hotdirs/hot_watch_set.h"
#include "ui/common/message_boxes.h"
#include "ui/common/tray_parking.h"
#include "ui/controls/field_label.h"
#include "ui/hotdirs/hot_directory_dialog.h"
#include "ui/hotdirs/hot_directory_log.h"

namespace vellora::ui {

namespace {

// These are the indexes of the folder tree's columns; FolderColumns is their count (4), used for
// the column count and for the tooltip loop.
enum FolderColumn { InFolderColumn, ActionColumn, OutFolderColumn, StateColumn, FolderColumns };

QPushButton* makeButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // With auto-default off, these buttons never become the default button that Enter would press.
    button->setAutoDefault(false);
    return button;
}

}  // namespace

// The watch set gets the journal file inside the data folder. The destructor deletes it explicitly
// rather than leaving that to Qt's child cleanup.
HotDirectoriesWindow::HotDirectoriesWindow(const DataFolder& dataFolder,
                                           const CWatermarkList& library, const SSetting& settings,
                                           QWidget* parent)
    : QWidget(parent, Qt::Window),
      m_dataFolder(dataFolder),
      m_library(library),
      m_settings(settings),
      m_watching(
          new HotWatchSet(QDir(dataFolder.dataFolder()).filePath(kHotJournalFileName), {}, this)) {
    setWindowTitle(tr("Hot Directories"));
    new TrayParking(this, tr("Vellora: Hot Directories\nClick here to return!"));

    auto* intro = new QLabel(tr("Each PDF file that arrives in a watched folder is stamped once. "
                                "The folders are watched while Vellora runs, also with this "
                                "window closed."),
                             this);
    intro->setWordWrap(true);

    // The notice frame stays hidden until showNotices has some problem text to show.
    m_notice = new QFrame(this);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_notice->setFrameShape(QFrame::StyledPanel);
    auto* noticeIcon = new QLabel(m_notice);
    noticeIcon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxWarning).pixmap(24, 24));
    noticeIcon->setAccessibleName(tr("Warning"));
    m_noticeText = new QLabel(m_notice);
    m_noticeText->setWordWrap(true);
    m_noticeText->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* noticeLayout = new QHBoxLayout(m_notice);
    noticeLayout->addWidget(noticeIcon, 0, Qt::AlignTop);
    noticeLayout->addWidget(m_noticeText, 1);
    m_notice->hide();

    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);
    connect(close, &QDialogButtonBox::rejected, this, &QWidget::close);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addWidget(m_notice);
    // The stretch factors 2 and 3 give the folder list two fifths of the spare height and the log
    // three fifths.
    layout->addWidget(makeFolderList(), 2);
    layout->addWidget(makeLog(), 3);
    layout->addWidget(close);
    resize(880, 600);

    connectWatching();
    loadList();
}

// The watch set is deleted here, while m_entries and m_log are still alive. QObject's own
// destructor, which deletes children, only runs after the members are gone.
HotDirectoriesWindow::~HotDirectoriesWindow() {
    // The files being stamped are finished first; what they report has no window to go to.
    m_watching->disconnect(this);
    delete m_watching;
}

QWidget* HotDirectoriesWindow::makeFolderList() {
    auto* host = new QWidget(this);
    m_folders = new QTreeWidget(host);
    m_folders->setRootIsDecorated(false);
    m_folders->setUniformRowHeights(true);
    // Extended selection lets Start, Stop and Remove act on several folders at once. Edit needs
    // exactly one row.
    m_folders->setSelectionMode(QAbstractItemView::ExtendedSelection);
    m_folders->setColumnCount(FolderColumns);
    m_folders->setHeaderLabels(
        {tr("Watched folder"), tr("Action"), tr("Output folder"), tr("State")});
    m_folders->setTextElideMode(Qt::ElideMiddle);  // a path's end names the folder
    m_folders->header()->resizeSection(InFolderColumn, 260);
    m_folders->header()->resizeSection(ActionColumn, 130);
    m_folders->header()->resizeSection(OutFolderColumn, 240);
    auto* caption = fieldLabel(tr("Hot directories:"), m_folders, host);

    m_add = makeButton(tr("Add..."), host);
    m_edit = makeButton(tr("Edit..."), host);
    m_remove = makeButton(tr("Remove"), host);
    m_start = makeButton(tr("Start"), host);
    m_stop = makeButton(tr("Stop"), host);
    m_start->setToolTip(tr("Start watching the selected folders"));
    m_stop->setToolTip(
        tr("Stop watching the selected folders once the files being stamped are "
           "done"));
    connect(m_add, &QPushButton::clicked, this, &HotDirectoriesWindow::add);
    connect(m_edit, &QPushButton::clicked, this, &HotDirectoriesWindow::edit);
    connect(m_remove, &QPushButton::clicked, this, &HotDirectoriesWindow::remove);
    connect(m_start, &QPushButton::clicked, this, &HotDirectoriesWindow::startSelected);
    connect(m_stop, &QPushButton::clicked, this, &HotDirectoriesWindow::stopSelected);
    connect(m_folders, &QTreeWidget::itemSelectionChanged, this,
            &HotDirectoriesWindow::followSelection);
    // A double-click also goes through edit(), which does nothing unless the list is readable and
    // exactly one row is selected.
    connect(m_folders, &QTreeWidget::itemDoubleClicked, this, &HotDirectoriesWindow::edit);

    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {m_add, m_edit, m_remove}) buttons->addWidget(b);
    buttons->addStretch();
    buttons->addWidget(m_start);
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(m_folders);
    layout->addLayout(buttons);
    return host;
}

QWidget* HotDirectoriesWindow::makeLog() {
    auto* host = new QWidget(this);
    m_log = new HotDirectoryLog(this);
    m_logView = new QTableView(host);
    m_logView->setModel(m_log);
    m_logView->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_logView->setWordWrap(false);
    m_logView->setShowGrid(false);
    m_logView->setTextElideMode(Qt::ElideMiddle);
    m_logView->verticalHeader()->hide();
    m_logView->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Every log row has a fixed height of the font height plus 6 pixels.
    m_logView->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    m_logView->horizontalHeader()->setStretchLastSection(true);
    m_logView->setColumnWidth(HotDirectoryLog::TimeColumn, 150);
    m_logView->setColumnWidth(HotDirectoryLog::FileColumn, 170);
    m_logView->setColumnWidth(HotDirectoryLog::ResultColumn, 290);
    auto* caption = fieldLabel(tr("Log:"), m_logView, host);

    // The newest line stays in view, unless the user scrolled up to read older ones.
    auto atBottom = std::make_shared<bool>(true);
    // The flag is shared by both lambdas. It is set just before rows are inserted, so the check
    // uses the scroll position from before the maximum grows. For example, value 340 of maximum
    // 340 scrolls down, while 120 of 340 stays where it is.
    connect(m_log, &QAbstractItemModel::rowsAboutToBeInserted, this, [this, atBottom] {
        const QScrollBar* bar = m_logView->verticalScrollBar();
        *atBottom = bar->value() == bar->maximum();
    });
    connect(m_log, &QAbstractItemModel::rowsInserted, this, [this, atBottom] {
        if (*atBottom) m_logView->scrollToBottom();
    });

    auto* layout = new QVBoxLayout(host);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(caption);
    layout->addWidget(m_logView);
    return host;
}

void HotDirectoriesWindow::connectWatching() {
    // Finished files go to the log whatever their key, even when the folder's row has already been
    // removed.
    connect(m_watching, &HotWatchSet::fileFinished, this,
            [this](int, const HotFileEvent& event) { m_log->addFile(event); });
    connect(m_watching, &HotWatchSet::paused, this, [this](int key, const QString& reason) {
        // Keys are mapped to rows at the moment the signal arrives, because removals shift rows. A
        // key whose entry is gone gives -1, and its signal is dropped.
        const int row = rowOfKey(key);
        if (row < 0) return;
        // pausedFor is kept so that stateText can show the reason until a resume or a restart
        // clears it.
        m_entries[row].pausedFor = reason;
        m_log->addFolderNote(m_entries[row].directory.inFolder, tr("Paused: %1").arg(reason), true);
        showRow(row);
    });
    connect(m_watching, &HotWatchSet::resumed, this, [this](int key) {
        const int row = rowOfKey(key);
        if (row < 0) return;
        m_entries[row].pausedFor.clear();
        m_log->addFolderNote(m_entries[row].directory.inFolder, tr("Resumed"), false);
        showRow(row);
    });
    connect(m_watching, &HotWatchSet::problem, this, [this](int key, const QString& text) {
        const int row = rowOfKey(key);
        if (row >= 0) m_log->addFolderNote(m_entries[row].directory.inFolder, text, true);
    });
}

QString HotDirectoriesWindow::listFile() const {
    return QDir(m_dataFolder.dataFolder()).filePath(kHotDirectoriesFileName);
}

// If the file cannot be read, m_listReadable stays false. That disables Add, Edit and Remove
// through followSelection, and a notice is shown. Each loaded directory gets a fresh key from
// m_nextKey, which only ever grows, so keys are never reused.
void HotDirectoriesWindow::loadList() {
    QList<HotDirectory> directories;
    QString error;
    m_listReadable = loadHotDirectories(listFile(), directories, error);
    if (!m_listReadable) {
        // Saving a list over it would lose what it holds.
        m_listProblem = tr("The hot directories cannot be read: %1. The file is left as it is, "
                           "and the list cannot be changed here until it can be read.")
                            .arg(error);
        showNotices();
    }
    for (const HotDirectory& d : directories) {
        m_entries.append(Entry{m_nextKey++, d, {}, {}});
        m_folders->addTopLevelItem(new QTreeWidgetItem);
        showRow(int(m_entries.size()) - 1);
    }
    // followSelection also runs when the list is empty, so the buttons start out in the right
    // state.
    if (!m_entries.isEmpty()) m_folders->setCurrentItem(m_folders->topLevelItem(0));
    followSelection();
}

// The whole list is written on each save. On failure the user is warned, and the callers return
// without touching m_entries or the tree, so what is shown still matches the file.
bool HotDirectoriesWindow::save(const QList<HotDirectory>& directories) {
    QString error;
    if (saveHotDirectories(listFile(), directories, error)) return true;
    warn(this, tr("The hot directories could not be saved:\n%1").arg(error));
    return false;
}

QList<HotDirectory> HotDirectoriesWindow::directories() const {
    QList<HotDirectory> list;
    for (const Entry& e : m_entries) list.append(e.directory);
    return list;
}

bool HotDirectoriesWindow::isWatching(int row) const {
    // A row outside the list counts as not watching.
    return row >= 0 && row < m_entries.size() && m_watching->isWatching(m_entries[row].key);
}

QList<int> HotDirectoriesWindow::selectedRows() const {
    QList<int> rows;
    for (int row = 0; row < m_folders->topLevelItemCount(); ++row) {
        if (m_folders->topLevelItem(row)->isSelected()) rows << row;
    }
    return rows;
}

// This returns the watched folders of every entry except the one at row. Add passes -1, which
// matches no row, so every folder is included.
QStringList HotDirectoriesWindow::inFoldersBut(int row) const {
    QStringList folders;
    for (int i = 0; i < m_entries.size(); ++i) {
        if (i != row) folders << m_entries[i].directory.inFolder;
    }
    return folders;
}

int HotDirectoriesWindow::rowOfKey(int key) const {
    for (int row = 0; row < m_entries.size(); ++row) {
        if (m_entries[row].key == key) return row;
    }
    return -1;
}

// The order is: a live watcher gives paused or watching (polled or not); otherwise the last start
// error, with its lines joined by "; " (so "a\nb" becomes "a; b"); otherwise "Stopped".
QString HotDirectoriesWindow::stateText(const Entry& entry) const {
    if (const HotFolderWatcher* watcher = m_watching->watcher(entry.key)) {
        if (watcher->isPaused()) return tr("Paused: %1").arg(entry.pausedFor);
        return watcher->isPolled() ? tr("Watching (polled)") : tr("Watching");
    }
    if (!entry.notWatched.isEmpty()) {
        return tr("Not watched: %1")
            .arg(QString(entry.notWatched).replace(QLatin1Char('\n'), QStringLiteral("; ")));
    }
    return tr("Stopped");
}

// row must be valid in both m_entries and the tree. The output folder column stays empty for "Save
// in place", and every column gets the same tooltip.
void HotDirectoriesWindow::showRow(int row) {
    const Entry& entry = m_entries[row];
    const HotDirectory& d = entry.directory;
    QTreeWidgetItem* item = m_folders->topLevelItem(row);
    const bool toFolder = d.action == HotDirectory::Action::SaveToFolder;
    item->setText(InFolderColumn, d.inFolder);
    item->setText(ActionColumn, toFolder ? tr("Save into a folder") : tr("Save in place"));
    item->setText(OutFolderColumn, toFolder ? d.outFolder : QString());
    item->setText(StateColumn, stateText(entry));
    QStringList tip{tr("Watched folder: %1").arg(d.inFolder)};
    if (toFolder) tip << tr("Output folder: %1").arg(d.outFolder);
    tip << (d.watermarkListFile.isEmpty()
                ? tr("Watermarks: the ticked watermarks")
                : tr("Watermarks: those ticked in %1").arg(d.watermarkListFile));
    if (!d.doneFolder.isEmpty()) tip << tr("Originals, once stamped, go to: %1").arg(d.doneFolder);
    if (!d.errorFolder.isEmpty()) tip << tr("Files that fail go to: %1").arg(d.errorFolder);
    tip << tr("State: %1").arg(stateText(entry));
    for (int column = 0; column < FolderColumns; ++column)
        item->setToolTip(column, tip.join(QLatin1Char('\n')));
}

void HotDirectoriesWindow::followSelection() {
    const QList<int> rows = selectedRows();
    bool anyStopped = false;
    bool anyWatching = false;
    // Each selected row sets one flag. With one watching row and one stopped row selected, both
    // Start and Stop are enabled. Start and Stop do not depend on whether the list is readable.
    for (int row : rows) (isWatching(row) ? anyWatching : anyStopped) = true;
    m_add->setEnabled(m_listReadable);
    m_edit->setEnabled(m_listReadable && rows.size() == 1);
    m_remove->setEnabled(m_listReadable && !rows.isEmpty());
    m_start->setEnabled(anyStopped);
    m_stop->setEnabled(anyWatching);
}

// Both problems are shown together, one per line. The frame is hidden when neither is set.
void HotDirectoriesWindow::showNotices() {
    QStringList problems;
    for (const QString& problem : {m_listProblem, m_journalProblem}) {
        if (!problem.isEmpty()) problems << problem;
    }
    const QString text = problems.join(QLatin1Char('\n'));
    m_noticeText->setText(text);
    m_noticeText->setAccessibleName(text);
    m_notice->setVisible(!text.isEmpty());
}

void HotDirectoriesWindow::add() {
    // An empty HotDirectory is the starting point for a new folder.
    HotDirectoryDialog dialog(HotDirectory{}, m_library, inFoldersBut(-1), this);
    if (dialog.exec() != QDialog::Accepted) return;
    QList<HotDirectory> list = directories();
    list.append(dialog.directory());
    if (!save(list)) return;
    // The new entry is added only after the save succeeds, which keeps the tree, m_entries and the
    // file in step.
    m_entries.append(Entry{m_nextKey++, list.last(), {}, {}});
    m_folders->addTopLevelItem(new QTreeWidgetItem);
    const int row = int(m_entries.size()) - 1;
    showRow(row);
    m_folders->setCurrentItem(m_folders->topLevelItem(row));
    followSelection();
}

void HotDirectoriesWindow::edit() {
    const QList<int> rows = selectedRows();
    if (!m_listReadable || rows.size() != 1) return;
    const int row = rows.first();
    HotDirectoryDialog dialog(m_entries[row].directory, m_library, inFoldersBut(row), this);
    // Cancelling, or accepting without any change, saves nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.directory() == m_entries[row].directory)
        return;
    QList<HotDirectory> list = directories();
    list[row] = dialog.directory();
    if (!save(list)) return;
    // Whether the folder is watched is read before its directory is replaced. The old "not
    // watched" reason is cleared because it described the old settings.
    const bool watching = isWatching(row);
    m_entries[row].directory = list[row];
    m_entries[row].notWatched.clear();
    // A folder being watched goes on with what it was changed to.
    if (watching) startRow(row);
    showRow(row);
    followSelection();
}

void HotDirectoriesWindow::remove() {
    const QList<int> rows = selectedRows();
    if (!m_listReadable || rows.isEmpty()) return;
    if (!askYesNo(this, tr("Do you want to remove the selected folders from the hot directories? "
                           "The folders and their files stay as they are."))) {
        return;
    }
    QList<HotDirectory> list = directories();
    // selectedRows is in ascending order, so walking it backwards removes the highest index first
    // and keeps the lower indexes valid. For rows {1, 3}, row 3 goes before row 1.
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) list.removeAt(*it);
    if (!save(list)) return;
    for (auto it = rows.crbegin(); it != rows.crend(); ++it) {
        // The watcher is stopped while its key can still be found through the entry.
        m_watching->stop(m_entries[*it].key);
        m_entries.removeAt(*it);
        delete m_folders->takeTopLevelItem(*it);
    }
    followSelection();
}

void HotDirectoriesWindow::startSelected() {
    for (int row : selectedRows()) {
        // The loop stops at the first false, which only a missing journal gives. Any other failed
        // start returns true, records its reason in the row, and the loop moves on.
        if (!isWatching(row) && !startRow(row)) break;
    }
    followSelection();
}

void HotDirectoriesWindow::stopSelected() {
    for (int row : selectedRows()) stopRow(row);
    followSelection();
}

// Shows the window first, then starts every stopped folder in list order, stopping early under the
// same journal rule as startSelected.
void HotDirectoriesWindow::openWatchingAll(bool minimised) {
    if (minimised) {
        showMinimized();
    } else {
        show();
        raise();
        activateWindow();
    }
    for (int row = 0; row < m_entries.size(); ++row) {
        if (!isWatching(row) && !startRow(row)) break;
    }
    followSelection();
}

bool HotDirectoriesWindow::startRow(int row) {
    Entry& entry = m_entries[row];
    // The sources use the library and settings as they are now, so a running folder keeps what was
    // ticked when it started.
    const HotWatchSources sources{m_library, {}, m_settings};
    QString error;
    const HotWatchSet::StartResult result =
        m_watching->start(entry.key, entry.directory, sources, error);
    // When the journal is held elsewhere, the entry's state is left untouched, the notice appears
    // above the list, and false tells the callers to stop.
    if (result == HotWatchSet::StartResult::JournalUnavailable) {
        m_journalProblem = tr("The folders are not watched here: %1. Stop that process "
                              "(vellora-cli watch, or the service vellora-watch), then choose "
                              "Start again.")
                               .arg(error);
        showNotices();
        return false;
    }
    m_journalProblem.clear();
    showNotices();
    const bool watching = result == HotWatchSet::StartResult::Watching;
    // Any result other than Watching keeps the error as the row's "Not watched" reason. The log
    // note is marked as a problem in that case.
    entry.notWatched = watching ? QString() : error;
    entry.pausedFor.clear();
    m_log->addFolderNote(entry.directory.inFolder, stateText(entry), !watching);
    showRow(row);
    return true;
}

void HotDirectoriesWindow::stopRow(int row) {
    Entry& entry = m_entries[row];
    // A folder that is not being watched is skipped, so stopping a mixed selection logs "Stopped"
    // only for folders that were actually running.
    if (!m_watching->isWatching(entry.key)) return;
    m_watching->stop(entry.key);
    entry.pausedFor.clear();
    m_log->addFolderNote(entry.directory.inFolder, tr("Stopped"), false);
    showRow(row);
}

}  // namespace vellora::ui
