#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <memory>

#include "hotdirs/hot_directory.h"
#include "hotdirs/hot_folder_watcher.h"
#include "hotdirs/hot_journal.h"
#include "model/settings_record.h"
#include "model/watermark_data.h"

namespace vellora {

// Where the watchers take their watermarks and settings from (readHotDirectoryInputs).
struct HotWatchSources {
    CWatermarkList library;  // for directories that name no watermark list file
    QStringList only;        // names of the watermarks to stamp; empty: the ticked ones
    SSetting settings;
};

// The watchers of one data folder's hot directories, each started and stopped on its own under a
// key of the caller's choosing. The data folder's journal is held while any of them watches and
// let go when the last one stops, so that another process may watch the folders then.
class HotWatchSet : public QObject {
    Q_OBJECT
  public:
    enum class StartResult {
        Watching,
        JournalUnavailable,  // held by another process, or it cannot be written
        DirectoryRefused,    // its inputs cannot be read, or the folder cannot be watched
    };

    explicit HotWatchSet(QString journalPath, HotFolderWatcher::Timing timing = {},
                         QObject* parent = nullptr);
    ~HotWatchSet() override;

    // Watches `directory` under `key` (a key already watching is stopped first). Anything else
    // than Watching comes with `error`, one line per problem.
    StartResult start(int key, const HotDirectory& directory, const HotWatchSources& sources,
                      QString& error);
    // Stops the watcher of `key` once the files being stamped are done.
    void stop(int key);
    void stopAll();
    const HotFolderWatcher* watcher(int key) const;
    bool isWatching(int key) const { return watcher(key) != nullptr; }

  signals:
    void fileFinished(int key, const vellora::HotFileEvent& event);
    void paused(int key, const QString& reason);
    void resumed(int key);
    void problem(int key, const QString& text);

  private:
    // The folder is watched under another key already: two watchers would take each file twice.
    bool watchedElsewhere(int key, const QString& folder) const;
    void releaseJournalWhenIdle();

    QString m_journalPath;
    HotFolderWatcher::Timing m_timing;
    std::unique_ptr<HotJournal> m_journal;
    std::map<int, std::unique_ptr<HotFolderWatcher>> m_watchers;
};

}  // namespace vellora
