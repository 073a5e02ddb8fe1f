/*
 * Builds the main window: the document list above the watermark library in a banded splitter, the
 * menus, a bottom tool bar and a five-pane status bar, with runs handed to an ActionRunner. The
 * constructor reads the run-variables file once for both the settings and the watermarks, then
 * creates the panes before the runner and the actions, because the runner is given the document
 * records and the menus hold the panes' actions. Each RunFlags change re-enables the run actions
 * through listsChanged. Closing asks first and saves the library and settings, staying open if
 * saving fails. Minimizing hides the window into a tray icon when a tray exists.
 */
#include "ui/shell/main_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QToolBar>
#include <QToolButton>

#include "documents/page_count_worker.h"
#include "model/file_extension.h"
#include "model/ini_file.h"
#include "model/watermark_list_store.h"
#include "preview/preview_service.h"
#include "settings/autostart_entry.h"
#include "settings/installed_data_file.h"
#include "settings/settings_rules.h"
#include "settings/window_placement.h"
#include "ui/common/message_boxes.h"
#include "ui/common/run_flags.h"
#include "ui/documents/document_list_pane.h"
#include "ui/hotdirs/hot_directories_window.h"
#include "ui/shell/about_dialog.h"
#include "ui/shell/action_runner.h"
#include "ui/shell/banded_splitter.h"
#include "ui/shell/program_icon.h"
#include "ui/shell/settings_sheet.h"
#include "ui/shell/status_pane.h"
#include "ui/shell/web_addresses.h"
#include "ui/watermarks/pane_connections.h"
#include "ui/watermarks/watermark_list_pane.h"

namespace vellora::ui {

namespace {

const char* const kCannotRun = QT_TRANSLATE_NOOP(
    "vellora::ui::MainWindow", "Please add the PDF documents and select the watermars at first.");
const char* const kCannotRemove =
    QT_TRANSLATE_NOOP("vellora::ui::MainWindow", "Please add the PDF documents at first.");
const char* const kAskQuit =
    QT_TRANSLATE_NOOP("vellora::ui::MainWindow", "Are you sure you want to quit the program?");
const char* const kTrayToolTip =
    QT_TRANSLATE_NOOP("vellora::ui::MainWindow", "Tessary\nCheck here to return!");
const char* const kListFilter =
    QT_TRANSLATE_NOOP("vellora::ui::MainWindow", "PDF List Flies (*.lis)");

// The row divider moves only while the pointer is this far down the splitter.
constexpr int kDividerBandTop = 150;
// The upper pane starts 200 high (createPanes), so the divider begins inside this band.
constexpr int kDividerBandBottom = 250;

// Maps a run mode to its icon resource. Save falls through to the add-watermark picture, which the
// Run button also shows until a different mode is reported.
QString actionPicture(RunMode mode) {
    switch (mode) {
        case RunMode::SaveAs:
            return QStringLiteral(":/shell/save-as.svg");
        case RunMode::Print:
            return QStringLiteral(":/shell/print-only.svg");
        case RunMode::SaveAndPrint:
            return QStringLiteral(":/shell/watermark-and-print.svg");
        case RunMode::RemoveWatermarks:
            return QStringLiteral(":/shell/remove-watermarks.svg");
        case RunMode::Save:
            break;
    }
    return QStringLiteral(":/shell/add-watermark.svg");
}

// With no tool tip given, the text minus its '&' mnemonic marks is used, so "&File" gives "File".
// The status tip copies whichever tool tip was chosen, so hovering shows it in the status bar.
QAction* makeAction(QObject* owner, const QString& text, const QString& toolTip = {}) {
    auto* action = new QAction(text, owner);
    QString plain = text;
    plain.remove(QLatin1Char('&'));
    action->setToolTip(toolTip.isEmpty() ? plain : toolTip);
    action->setStatusTip(action->toolTip());
    return action;
}

// The file dialog of Import List and Export List; an empty path when cancelled.
QString askListFile(QWidget* parent, QFileDialog::AcceptMode mode) {
    QFileDialog dialog(parent);
    dialog.setAcceptMode(mode);
    const bool saving = mode == QFileDialog::AcceptSave;
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(MainWindow::tr(kListFilter));
    dialog.setDefaultSuffix(QStringLiteral("lis"));
    // Only saving offers a starting name; the default suffix is appended when a typed name has
    // none.
    if (saving) dialog.selectFile(QStringLiteral("New PDFFile List.lis"));
    // Cancelling and accepting with nothing selected both give the empty path that callers test
    // for.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

}  // namespace

MainWindow::MainWindow(const DataFolder& dataFolder, QWidget* parent)
    : QMainWindow(parent), m_dataFolder(dataFolder), m_library(m_dataFolder, m_settings) {
    setWindowTitle(kProgramCaption);
    setWindowIcon(programIcon());
    setMinimumSize(700, 550);
    setAcceptDrops(false);

    // The folder is made sure of before any file inside it is read below.
    m_dataFolder.ensureCreated();
    // Read once for the settings and the library: a large library is a large file.
    const IniFile runVariables(m_dataFolder.runVariablesFile());
    LoadSettings(m_settings, runVariables);
    m_extendedSettings = ExtendedSettings::load(m_dataFolder.extendedSettingsFile());

    m_flags = new RunFlags(this);
    m_previews = new PreviewService(this);
    // Made before createPanes, which parents both panes to it.
    m_splitter = new BandedSplitter(kDividerBandTop, kDividerBandBottom, this);
    setCentralWidget(m_splitter);
    createPanes();
    // The watermarks come from the same IniFile the settings were read from, so the file is parsed
    // only once.
    m_watermarkPane->loadWatermarks(runVariables);

    // The runner's signals drive the document pane: runStarted reloads the whole list,
    // documentStarted shows the running row, and each documentFinished redraws only that row.
    m_actions = new ActionRunner(this, m_documents.recordsForRun(), m_library.list(), m_settings,
                                 m_extendedSettings);
    connect(m_actions, &ActionRunner::lastActionChanged, this, &MainWindow::showRunPicture);
    connect(m_actions, &ActionRunner::runStarted, m_documentPane, &DocumentListPane::refreshList);
    connect(m_actions, &ActionRunner::documentStarted, m_documentPane,
            &DocumentListPane::showRunningDocument);
    connect(m_actions, &ActionRunner::documentFinished, m_documentPane,
            [this](int index) { m_documentPane->refreshDocument(index); });

    // The actions must exist before the menus and tool bar that add them; createMenus also takes
    // the panes' action sets, so the panes come first.
    createActions();
    createMenus();
    createToolBar();
    createStatusBar();
    connect(m_flags, &RunFlags::changed, this, &MainWindow::listsChanged);
    // Called once directly, so the run actions and Export List match the lists as loaded before
    // any change signal arrives.
    listsChanged();
}

MainWindow::~MainWindow() {
    // The Hot Directories window reads the library and the settings: it goes, its folders
    // stopping once the files being stamped are done, while they are still there.
    delete m_hotDirectories;
    // The panes show the lists this window owns, and QWidget's destructor (which hides a window
    // still shown, laying out its views once more) runs after those lists are gone: the panes go
    // first.
    delete takeCentralWidget();
}

void MainWindow::createPanes() {
    m_documentPane = new DocumentListPane(m_documents, *m_flags, m_splitter);
    m_watermarkPane =
        new WatermarkListPane(m_library, m_documents.records(), *m_flags, *m_previews, m_splitter);
    connectPanes(*m_documentPane, *m_watermarkPane);

    // Document pane reports go to status panes 0 and 1, and watermark pane reports go to 3 and 4,
    // matching the order in which createStatusBar adds them.
    connect(m_documentPane, &DocumentListPane::statusTextsChanged, this,
            [this](const QString& count, const QString& name) {
                setStatusText(0, count);
                setStatusText(1, name);
            });
    connect(m_watermarkPane, &WatermarkListPane::statusTextsChanged, this,
            [this](const QString& checked, const QString& selected) {
                setStatusText(3, checked);
                setStatusText(4, selected);
            });

    // The document list above, 200 pixels high at first, the library below.
    m_splitter->addWidget(m_documentPane);
    m_splitter->addWidget(m_watermarkPane);
    // Only the library gets a stretch factor: when the window is resized, the spare height goes to
    // it and the document list keeps its height.
    m_splitter->setStretchFactor(1, 1);
    m_splitter->setSizes({200, 700});
}

bool MainWindow::hasDocuments() const {
    return m_flags->hasDocuments();
}

bool MainWindow::hasCheckedWatermark() const {
    return m_flags->hasCheckedWatermark();
}

bool MainWindow::canRun() const {
    return m_flags->canRun();
}

bool MainWindow::canStart(RunMode mode) const {
    // Taking watermarks off needs none ticked: it finds them in the documents.
    return mode == RunMode::RemoveWatermarks ? hasDocuments() : canRun();
}

RunMode MainWindow::lastAction() const {
    return m_actions->lastAction();
}

void MainWindow::createActions() {
    m_addWatermark = makeAction(this, tr("Add Watermark"));
    m_saveAs = makeAction(this, tr("Add Watermark and Save As"));
    m_printOnly = makeAction(this, tr("Add Watermark (Print Only)"));
    m_addAndPrint = makeAction(this, tr("Add Watermark and Print"));
    m_removeWatermarks = makeAction(this, tr("Remove Watermarks"),
                                    tr("Remove the watermarks Vellora added to the documents"));
    // Pairs each run action with its mode. listsChanged walks this list to enable the actions, and
    // each action starts its own mode directly.
    m_runs = {{m_addWatermark, RunMode::Save},
              {m_saveAs, RunMode::SaveAs},
              {m_printOnly, RunMode::Print},
              {m_addAndPrint, RunMode::SaveAndPrint},
              {m_removeWatermarks, RunMode::RemoveWatermarks}};
    for (const auto& [action, mode] : m_runs) {
        action->setIcon(QIcon(actionPicture(mode)));
        // The structured binding is copied into a named capture (mode = mode) because a lambda
        // cannot capture a structured binding directly before C++20.
        connect(action, &QAction::triggered, this, [this, mode = mode] { m_actions->start(mode); });
    }

    // Not part of m_runs and so never disabled: it starts the runner's last mode, checked in
    // runLastAction, and its icon follows lastActionChanged.
    m_run = makeAction(this, tr("Run..."));
    m_run->setIcon(QIcon(actionPicture(RunMode::Save)));
    connect(m_run, &QAction::triggered, this, &MainWindow::runLastAction);

    m_settingsAction = makeAction(this, tr("Settings"));
    m_settingsAction->setIcon(QIcon(QStringLiteral(":/shell/settings.svg")));
    connect(m_settingsAction, &QAction::triggered, this, &MainWindow::showSettings);

    m_importList = makeAction(this, tr("Import List"));
    connect(m_importList, &QAction::triggered, this, &MainWindow::importList);
    m_exportList = makeAction(this, tr("Export List"));
    connect(m_exportList, &QAction::triggered, this, &MainWindow::exportList);
    m_exit = makeAction(this, tr("Exit"));
    m_exit->setShortcut(QKeySequence::Quit);
    connect(m_exit, &QAction::triggered, this, &QWidget::close);

    m_help = makeAction(this, tr("Help"));
    m_help->setIcon(QIcon(QStringLiteral(":/shell/help.svg")));
    m_help->setShortcut(QKeySequence::HelpContents);
    connect(m_help, &QAction::triggered, this, &MainWindow::openHelp);
    m_webSite = makeAction(this, tr("Web Site"));
    connect(m_webSite, &QAction::triggered, this, [] { openUrl(kWebSite); });
    m_supportPage = makeAction(this, tr("Support Page"));
    connect(m_supportPage, &QAction::triggered, this, [] { openUrl(kSupportPage); });
    m_supportEmail = makeAction(this, tr("Support E-mail"));
    connect(m_supportEmail, &QAction::triggered, this,
            [] { openUrl(QStringLiteral("mailto:") + kSupportEmail); });
    m_about = makeAction(this, tr("About..."));
    connect(m_about, &QAction::triggered, this, [this] {
        AboutDialog about(this);
        about.exec();
    });

    // The menu entry and the tool-bar button are two actions with different texts that share one
    // handler.
    m_hotDirectoryMode = makeAction(this, tr("Hot Diretory Mode"), tr("Hot Directory Mode"));
    m_hotDirectoryButton = makeAction(this, tr("Hot Directory Mode"));
    for (QAction* hot : {m_hotDirectoryMode, m_hotDirectoryButton}) {
        hot->setIcon(QIcon(QStringLiteral(":/shell/hot-directory-mode.svg")));
        connect(hot, &QAction::triggered, this, &MainWindow::showHotDirectories);
    }
}

void MainWindow::createMenus() {
    const DocumentListPane::Actions& documents = m_documentPane->actions();
    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addActions({documents.addDocuments, documents.addFromFolder});
    file->addSeparator();
    file->addActions({documents.remove, documents.clear});
    file->addSeparator();
    file->addAction(m_importList);
    file->addAction(m_exportList);
    file->addSeparator();
    file->addAction(m_exit);

    const WatermarkListPane::Actions& watermarks = m_watermarkPane->actions();
    QMenu* watermark = menuBar()->addMenu(tr("&Watermark"));
    QMenu* create = watermark->addMenu(tr("Create"));
    create->addActions(watermarks.newWatermark);
    create->addSeparator();
    create->addAction(watermarks.copy);
    watermark->addSeparator();
    watermark->addActions({watermarks.edit, watermarks.remove});
    watermark->addSeparator();
    watermark->addActions({watermarks.moveDown, watermarks.moveUp});
    watermark->addSeparator();
    watermark->addActions({watermarks.importList, watermarks.exportList});

    QMenu* action = menuBar()->addMenu(tr("&Action"));
    addRunActions(action);

    action->addSeparator();
    action->addAction(m_hotDirectoryMode);

    QMenu* options = menuBar()->addMenu(tr("&Options"));
    options->addAction(m_settingsAction);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    help->addAction(m_help);
    help->addSeparator();
    help->addActions({m_webSite, m_supportPage, m_supportEmail});
    help->addSeparator();
    help->addAction(m_about);
}

// Used for both the Action menu and the Run button's drop-down, so each lists the same QAction
// objects, which stay in step when they are enabled or disabled.
void MainWindow::addRunActions(QMenu* menu) const {
    menu->addActions({m_addWatermark, m_saveAs, m_printOnly, m_addAndPrint});
    menu->addSeparator();
    menu->addAction(m_removeWatermarks);
}

void MainWindow::createToolBar() {
    QToolBar* bar = new QToolBar(tr("Main tool bar"), this);
    bar->setObjectName(QStringLiteral("mainToolBar"));
    bar->setMovable(false);
    bar->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    bar->setIconSize(QSize(24, 24));
    addToolBar(Qt::BottomToolBarArea, bar);

    m_runButton = new QToolButton(bar);
    m_runButton->setDefaultAction(m_run);
    m_runButton->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    // Clicking the button triggers its default action m_run; the arrow opens the run menu.
    m_runButton->setPopupMode(QToolButton::MenuButtonPopup);
    auto* runMenu = new QMenu(tr("Action"), m_runButton);
    addRunActions(runMenu);
    m_runButton->setMenu(runMenu);
    m_runButton->setAccessibleName(tr("Run..."));

    bar->addAction(m_settingsAction);
    bar->addSeparator();
    bar->addWidget(m_runButton);
    bar->addSeparator();
    bar->addAction(m_hotDirectoryButton);
    bar->addSeparator();
    bar->addAction(m_help);
}

void MainWindow::createStatusBar() {
    // Pane 2 stays empty; the others show what the two lists report. The two panes of names
    // share the room the others leave, in proportion to their widths.
    using Fit = StatusPane::Fit;
    struct Look {
        QString text;
        int width;
        Fit fit;
    };
    // Widths are in pixels. ToText panes get stretch 0, and ToRoomLeft panes get their width as
    // stretch, so 250 spare pixels split 100 and 150 between the two name panes. Initial texts are
    // shown here because reports from the panes before this point found no panes.
    const Look panes[] = {{m_documentPane->countText(), 100, Fit::ToText},
                          {m_documentPane->nameText(), 200, Fit::ToRoomLeft},
                          {QString(), 100, Fit::ToText},
                          {m_watermarkPane->checkedText(), 150, Fit::ToText},
                          {m_watermarkPane->selectedText(), 300, Fit::ToRoomLeft}};
    for (const Look& look : panes) {
        auto* pane = new StatusPane(look.width, look.fit, this);
        statusBar()->addWidget(pane, look.fit == Fit::ToRoomLeft ? look.width : 0);
        m_statusPanes << pane;
        pane->showText(look.text);
    }
}

void MainWindow::setStatusText(int pane, const QString& text) {
    // Indexes outside the list are ignored, and the list stays empty until createStatusBar fills
    // it, so earlier reports are dropped.
    if (pane >= 0 && pane < m_statusPanes.size()) m_statusPanes[pane]->showText(text);
}

void MainWindow::listsChanged() {
    // Remove Watermarks needs only documents; the other modes also need a checked watermark.
    // Export List needs only documents.
    for (const auto& [action, mode] : m_runs) action->setEnabled(canStart(mode));
    m_exportList->setEnabled(hasDocuments());
}

void MainWindow::showSettings() {
    SettingsSheet sheet(m_settings, m_extendedSettings, this);
    connect(&sheet, &SettingsSheet::applied, this,
            [this](const SSetting& settings, const ExtendedSettings& extended) {
                applySettings(settings);
                applyExtendedSettings(extended);
            });
    sheet.exec();
}

void MainWindow::applySettings(const SSetting& settings) {
    // A selected document row, together with the old and new settings, decides whether the preview
    // is redrawn. The comparison must run before m_settings is overwritten.
    const int shown = m_documentPane->currentDocument();
    const bool documentSelected = shown >= 0 && shown < m_documents.size();
    const bool redraw = previewChangesWithSettings(m_settings, settings, documentSelected);
    m_settings = settings;
    if (redraw) m_watermarkPane->refreshPreview();
    // The autostart entry is rewritten on every apply, from the new flag and this executable's
    // path.
    SetAutoRun(m_settings.SetSaAutoRun != 0, QCoreApplication::applicationFilePath());
}

void MainWindow::applyExtendedSettings(const ExtendedSettings& extended) {
    // Unchanged extended settings are not written. A failed save keeps the new values in memory
    // and only warns.
    if (extended == m_extendedSettings) return;
    m_extendedSettings = extended;
    QString error;
    if (!m_extendedSettings.save(m_dataFolder.extendedSettingsFile(), &error)) {
        warn(this, tr("The settings could not be saved:\n") + error);
    }
}

void MainWindow::runLastAction() {
    const RunMode mode = m_actions->lastAction();
    // Checked here because the Run action is never disabled. The warning asks only for documents
    // when the mode is removal.
    if (!canStart(mode)) {
        warn(this, tr(mode == RunMode::RemoveWatermarks ? kCannotRemove : kCannotRun));
        return;
    }
    m_actions->start(mode);
}

void MainWindow::showRunPicture(RunMode mode) {
    m_run->setIcon(QIcon(actionPicture(mode)));
}

void MainWindow::addFiles(const QStringList& paths) {
    m_documentPane->addPaths(paths, false);
}

void MainWindow::importList() {
    const QString path = askListFile(this, QFileDialog::AcceptOpen);
    if (path.isEmpty()) return;
    QString error;
    // A failed import only warns: the list is still refreshed, announced and recounted.
    if (!m_documents.importFrom(path, &error)) warn(this, error);
    m_documentPane->refreshList();
    emit documentsChanged();
    countPages();
}

void MainWindow::countPages() {
    // An earlier list's count is of no use any more (its destructor stops it and waits).
    delete m_pageCounter;
    m_pageCounter = new PageCountWorker(m_documents.records(), this);
    PageCountWorker* worker = m_pageCounter;
    // Only the newest worker's counts are applied; a finished signal from a replaced worker fails
    // the comparison with m_pageCounter and is ignored.
    connect(worker, &QThread::finished, this, [this, worker] {
        if (worker == m_pageCounter) m_documents.applyPageCounts(worker->counts());
    });
    worker->start();
}

void MainWindow::exportList() {
    const QString chosen = askListFile(this, QFileDialog::AcceptSave);
    if (chosen.isEmpty()) return;
    // The chosen name goes through withFileExtension with "lis" before writing; a failed write
    // only warns.
    const QString path = withFileExtension(chosen, QStringLiteral("lis"));
    QString error;
    if (!m_documents.exportTo(path, &error)) warn(this, error);
}

void MainWindow::openHelp() {
    const QString guide = installedDataFile(QStringLiteral("help.pdf"));
    // When no help file is installed, nothing happens and no warning is shown.
    if (!guide.isEmpty()) openLocalFile(guide);
}

bool MainWindow::saveLibraryAndSettings(QString* error) {
    // After what the library is still writing.
    return m_library.saveAll(error);
}

// The placement is relative to the given screen rectangle, so its offset is added to the screen's
// origin. For example, a screen at x 1920 with p.x 100 puts the window at x 2020.
void MainWindow::placeOnScreen(const QRect& screen) {
    const WindowPlacement p = initialWindowPlacement(screen.width(), screen.height());
    resize(p.width, p.height);
    move(screen.x() + p.x, screen.y() + p.y);
}

void MainWindow::closeEvent(QCloseEvent* event) {
    // The event is ignored up front so that every early return keeps the window open; only the
    // final accept closes it. m_closing drops a second request, such as the Quit shortcut, while
    // the question is showing.
    event->ignore();
    if (m_closing) return;  // the question of the first request is still showing
    m_closing = true;
    if (!askYesNo(this, tr(kAskQuit))) {
        m_closing = false;
        return;
    }
    QString error;
    if (!saveLibraryAndSettings(&error)) {
        // Closing now would lose what was changed since the last save: stay open.
        warn(this, tr("The watermark list and the settings could not be saved:\n") + error);
        m_closing = false;
        return;
    }
    hide();
    if (m_tray) m_tray->hide();
    event->accept();
}

void MainWindow::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Only a state change that leaves the window minimized hides it, and only when a system tray
    // exists; otherwise minimizing behaves as usual.
    if (event->type() == QEvent::WindowStateChange && isMinimized() &&
        QSystemTrayIcon::isSystemTrayAvailable()) {
        hideIntoTray();
    }
}

void MainWindow::hideIntoTray() {
    // The tray icon is made on the first minimize and reused. Only a Trigger activation restores
    // the window; other activation reasons are ignored.
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(programIcon(), this);
        m_tray->setToolTip(tr(kTrayToolTip));
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger) restoreFromTray();
                });
    }
    hide();
    m_tray->show();
    // The balloon uses the program caption as both its title and its message.
    m_tray->showMessage(kProgramCaption, kProgramCaption, QSystemTrayIcon::Information);
}

void MainWindow::restoreFromTray() {
    m_tray->hide();
    showNormal();
    raise();
    activateWindow();
}

// Created on first use with this window as parent; the destructor deletes it explicitly, before
// the panes.
HotDirectoriesWindow* MainWindow::ensureHotDirectories() {
    if (!m_hotDirectories) {
        m_hotDirectories =
            new HotDirectoriesWindow(m_dataFolder, m_library.list(), m_settings, this);
    }
    return m_hotDirectories;
}

void MainWindow::showHotDirectories() {
    HotDirectoriesWindow* window = ensureHotDirectories();
    window->showNormal();
    window->raise();
    window->activateWindow();
}

// A SetSaModeRd of 1 opens the Hot Directories window watching all its folders, minimized when
// SetSaMinimized is nonzero. Any other value leaves the window uncreated.
void MainWindow::applyStartMode() {
    if (m_settings.SetSaModeRd == 1)
        ensureHotDirectories()->openWatchingAll(m_settings.SetSaMinimized != 0);
}

}  // namespace vellora::ui
