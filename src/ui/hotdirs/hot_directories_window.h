#pragma once

#include <QList>
#include <QString>
#include <QWidget>

#include "hotdirs/hot_directory.h"
#include "model/data_folder.h"
#include "model/settings_record.h"
#include "model/watermark_data.h"

class QFrame;
class QLabel;
class QPushButton;
class QTableView;
class QTreeWidget;

namespace vellora {
class HotWatchSet;
}  // namespace vellora

namespace vellora::ui {

class HotDirectoryLog;

// "Hot Directories": the watched folders of the data folder with the state of each, the buttons
// that add, edit, remove, start and stop them, and the log of what became of each file that
// arrived. Every change to the list is saved at once to "HotDirectories.json", which
// `vellora-cli watch` reads too. The folders are watched while the program runs, also with the
// window closed; a folder watched by another process (the journal of the data folder is held)
// is said so and not watched here.
class HotDirectoriesWindow : public QWidget {
    Q_OBJECT
  public:
    // `library` and `settings` are read each time a folder starts: a folder that stamps the
    // ticked watermarks stamps those ticked when it started.
    HotDirectoriesWindow(const DataFolder& dataFolder, const CWatermarkList& library,
                         const SSetting& settings, QWidget* parent = nullptr);
    ~HotDirectoriesWindow() override;

    QList<HotDirectory> directories() const;
    bool isWatching(int row) const;
    // The start in directories mode: shows the window (minimised when asked) and starts every
    // folder of the list.
    void openWatchingAll(bool minimised);

  private:
    struct Entry {
        int key = 0;  // the entry's watcher in the watch set, for as long as the entry lives
        HotDirectory directory;
        QString notWatched;  // why the last start failed
        QString pausedFor;
    };

    QWidget* makeFolderList();
    QWidget* makeLog();
    void connectWatching();
    void loadList();
    QString listFile() const;
    bool save(const QList<HotDirectory>& directories);
    QList<int> selectedRows() const;
    QStringList inFoldersBut(int row) const;
    int rowOfKey(int key) const;
    QString stateText(const Entry& entry) const;
    void showRow(int row);
    void followSelection();
    // The problems that stop the whole list, above it.
    void showNotices();

    void add();
    void edit();
    void remove();
    void startSelected();
    void stopSelected();
    // False when the journal could not be had: no other folder will start either.
    bool startRow(int row);
    void stopRow(int row);

    DataFolder m_dataFolder;
    const CWatermarkList& m_library;
    const SSetting& m_settings;
    HotWatchSet* m_watching = nullptr;
    QList<Entry> m_entries;
    int m_nextKey = 0;
    bool m_listReadable = true;
    QString m_listProblem;
    QString m_journalProblem;

    QFrame* m_notice = nullptr;
    QLabel* m_noticeText = nullptr;
    QTreeWidget* m_folders = nullptr;
    QPushButton* m_add = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_remove = nullptr;
    QPushButton* m_start = nullptr;
    QPushButton* m_stop = nullptr;
    HotDirectoryLog* m_log = nullptr;
    QTableView* m_logView = nullptr;
};

}  // namespace vellora::ui
