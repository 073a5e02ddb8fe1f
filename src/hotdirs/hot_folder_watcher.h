#pragma once

#include <QElapsedTimer>
#include <QFileSystemWatcher>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimer>

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/run_control.h"
#include "engine/run_parameters.h"
#include "engine/run_targets.h"
#include "hotdirs/hot_directory.h"
#include "hotdirs/hot_journal.h"
#include "model/settings_record.h"
#include "model/watermark_data.h"

namespace vellora {

// What became of one file that arrived.
struct HotFileEvent {
    QString folder;  // the watched folder
    QString file;    // the file as it arrived
    DocumentOutcome outcome = DocumentOutcome::Succeeded;
    QString note;     // the document list's text for the outcome
    QString detail;   // why it failed
    QString output;   // the stamped file
    QString movedTo;  // where the original went; empty when it stayed
    double seconds = 0;
};

// Watches one hot directory and stamps each PDF file that arrives in it once: when no process
// has it open for writing any more and it has stopped changing. Files that arrived while nothing
// watched are taken at start, and what a crash left half done is finished from the journal.
// Change notifications wake it; a folder on a network share is polled; a slow rescan catches
// what a notification missed. Stamping runs on `jobs` workers; the rest on the thread that owns
// the watcher. A full output disk pauses the folder until there is room again.
class HotFolderWatcher : public QObject {
    Q_OBJECT
  public:
    struct Timing {
        int settleMs = 1000;     // a file must stand still this long
        int pollMs = 2000;       // polled folders, and files waiting to settle
        int rescanMs = 15000;    // a look without a notification
        int diskRetryMs = 5000;  // a paused folder looks for room again
    };

    HotFolderWatcher(HotDirectory directory, CWatermarkList watermarks, SSetting settings,
                     QStringList passwords, HotJournal& journal, Timing timing,
                     QObject* parent = nullptr);
    ~HotFolderWatcher() override;

    const HotDirectory& directory() const { return m_directory; }
    // Finishes what the journal holds half done, takes what is there, and watches. False, with
    // `error`, when the folder cannot be watched.
    bool start(QString& error);
    // Takes no more files, lets the ones being stamped finish and records them.
    void stop();
    bool isPaused() const { return m_paused; }
    bool isPolled() const { return m_polled; }

  signals:
    void fileFinished(const HotFileEvent& event);
    void paused(const QString& reason);
    void resumed();
    // Something that needs the user: the journal cannot be written, a file cannot be moved.
    void problem(const QString& text);

  private:
    struct Job {
        QString path;
        FileIdentity identity;
        DocumentTargets targets;
        qint64 startedMs = 0;
    };
    struct Done {
        Job job;
        DocumentResult result;
    };
    struct Waiting {
        FileIdentity identity;
        qint64 sinceMs = 0;
    };

    void scan();
    void consider(const QString& path, qint64 now);
    bool recover(const QString& path, const HotJournal::Entry& entry);
    // A file that is complete joins the files this scan takes.
    void take(const QString& path, const FileIdentity& identity);
    // Records the files this scan took as taken, durably with one sync, and hands them to the
    // workers.
    void startTaken();
    QString freeTarget(const QString& folder, const QString& fileName) const;
    void workerLoop();
    void drainFinished();
    void finished(const Job& job, const DocumentResult& result);
    void finishOriginal(const QString& path, const QString& output, HotFileEvent event);
    void failOriginal(const QString& path, const FileIdentity& identity, HotFileEvent event);
    // Records a step that recovery could tell again (not synced); false, with the problem
    // reported, when it cannot be written.
    bool journal(HotJournal::State state, const QString& path, const FileIdentity& identity,
                 const QString& output, const QString& note = {});
    bool diskIsFull(const Job& job) const;
    void retryPaused();

    HotDirectory m_directory;
    CWatermarkList m_watermarks;
    RunParameters m_parameters;
    QStringList m_passwords;
    HotJournal& m_journal;
    Timing m_timing;

    QFileSystemWatcher m_notifier;
    QTimer m_pollTimer;
    QTimer m_rescanTimer;
    QTimer m_diskTimer;
    QElapsedTimer m_clock;
    bool m_polled = false;
    bool m_started = false;
    bool m_paused = false;
    QHash<QString, Waiting> m_waiting;
    QSet<QString> m_inFlight;
    QSet<QString> m_claimedOutputs;
    std::vector<Job> m_pausedJobs;
    std::vector<Job> m_taken;  // by the scan going on

    RunControl m_control;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<Job> m_queue;
    std::vector<Done> m_done;
    bool m_stopping = false;
    std::vector<std::thread> m_workers;
};

}  // namespace vellora
