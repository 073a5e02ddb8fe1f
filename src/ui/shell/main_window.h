#pragma once

#include <QMainWindow>

#include <memory>
#include <utility>

#include "documents/document_list.h"
#include "engine/run_parameters.h"
#include "library/watermark_library.h"
#include "model/data_folder.h"
#include "model/watermark_data.h"
#include "settings/extended_settings.h"
#include "settings/settings.h"

class QAction;
class QMenu;
class QSystemTrayIcon;
class QToolButton;

namespace vellora {
class PageCountWorker;
class PreviewService;
}  // namespace vellora

namespace vellora::ui {

class ActionRunner;
class BandedSplitter;
class DocumentListPane;
class HotDirectoriesWindow;
class RunFlags;
class StatusPane;
class WatermarkListPane;

// The program's one window: the document list above the watermark library in a splitter, the
// main tool bar at the bottom, five status panes and the menus. It owns the document list, the
// watermark library and the settings, starts the four stamping actions and the removal of
// watermarks, and writes the library and the settings back when the program closes or the
// desktop session ends.
class MainWindow : public QMainWindow {
    Q_OBJECT
  public:
    explicit MainWindow(const DataFolder& dataFolder, QWidget* parent = nullptr);
    ~MainWindow() override;

    const CPDFDocmentsList& documents() const { return m_documents.records(); }
    DocumentList& documentList() { return m_documents; }
    const CWatermarkList& watermarks() const { return m_library.list(); }
    WatermarkLibrary& library() { return m_library; }
    const SSetting& settings() const { return m_settings; }
    const ExtendedSettings& extendedSettings() const { return m_extendedSettings; }
    const DataFolder& dataFolder() const { return m_dataFolder; }

    DocumentListPane* documentPane() const { return m_documentPane; }
    WatermarkListPane* watermarkPane() const { return m_watermarkPane; }

    // The frame's flags, as the panes keep them.
    bool hasDocuments() const;
    bool hasCheckedWatermark() const;
    bool canRun() const;
    // Whether the action of `mode` may start: documents and a ticked watermark; documents alone
    // for removing watermarks.
    bool canStart(RunMode mode) const;
    RunMode lastAction() const;

    // Adds PDF files named on the command line or opened from a file manager.
    void addFiles(const QStringList& paths);
    // Writes the library and the settings without asking (the desktop session is ending).
    bool saveLibraryAndSettings(QString* error = nullptr);
    // Places the window by the opening formula on the screen it opens on.
    void placeOnScreen(const QRect& screenGeometry);
    // Writes a text into one of the five status panes (0 to 4).
    void setStatusText(int pane, const QString& text);

    // Opens the Hot Directories window (made on first use) in front.
    void showHotDirectories();
    // At start: in directories mode the Hot Directories window opens, minimised when the
    // settings say so, and every folder in it is watched at once.
    void applyStartMode();
    HotDirectoriesWindow* hotDirectoriesWindow() const { return m_hotDirectories; }

  public slots:
    // Enables the commands from the flags.
    void listsChanged();
    // Replaces the settings, redraws the preview when the page scaling shown in it changed, and
    // turns the start at login on or off.
    void applySettings(const vellora::SSetting& settings);
    // Replaces the settings of "Vellora.ini" and writes them there when they changed; a file
    // that cannot be written is said, and the settings still hold until the program closes.
    void applyExtendedSettings(const vellora::ExtendedSettings& extended);

  signals:
    void documentsChanged();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    void createPanes();
    void createActions();
    void createMenus();
    void createToolBar();
    // The run actions, as the Action menu and the Run drop-down list them.
    void addRunActions(QMenu* menu) const;
    void createStatusBar();
    void showSettings();
    void runLastAction();
    void showRunPicture(RunMode mode);
    void importList();
    // Reads the documents' page counts on a worker and shows each once it is known.
    void countPages();
    void exportList();
    void openHelp();
    void hideIntoTray();
    void restoreFromTray();
    HotDirectoriesWindow* ensureHotDirectories();

    DataFolder m_dataFolder;
    DocumentList m_documents;
    SSetting m_settings;
    ExtendedSettings m_extendedSettings;
    WatermarkLibrary m_library;
    ActionRunner* m_actions = nullptr;
    BandedSplitter* m_splitter = nullptr;
    bool m_closing = false;
    RunFlags* m_flags = nullptr;
    PreviewService* m_previews = nullptr;
    DocumentListPane* m_documentPane = nullptr;
    PageCountWorker* m_pageCounter = nullptr;
    WatermarkListPane* m_watermarkPane = nullptr;

    QAction* m_addWatermark = nullptr;
    QAction* m_saveAs = nullptr;
    QAction* m_printOnly = nullptr;
    QAction* m_addAndPrint = nullptr;
    QAction* m_removeWatermarks = nullptr;
    QList<std::pair<QAction*, RunMode>> m_runs;  // each run action with the mode it starts
    QAction* m_run = nullptr;
    QAction* m_settingsAction = nullptr;
    QAction* m_importList = nullptr;
    QAction* m_exportList = nullptr;
    QAction* m_exit = nullptr;
    QAction* m_help = nullptr;
    QAction* m_webSite = nullptr;
    QAction* m_supportPage = nullptr;
    QAction* m_supportEmail = nullptr;
    QAction* m_about = nullptr;
    QToolButton* m_runButton = nullptr;
    QList<StatusPane*> m_statusPanes;
    QSystemTrayIcon* m_tray = nullptr;

    QAction* m_hotDirectoryMode = nullptr;    // the Action menu's item
    QAction* m_hotDirectoryButton = nullptr;  // the tool bar's button
    HotDirectoriesWindow* m_hotDirectories = nullptr;
};

}  // namespace vellora::ui
