#pragma once

#include <QString>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <thread>

#include "model/watermark_data.h"
#include "model/watermark_list_changes.h"
#include "settings/settings.h"

namespace vellora {

// Writes "RunVar.ini" on a thread of its own, in the order the changes were made: a large
// library takes longer to write than the window may stand still. Each write takes the list as
// it stood when the change was posted (a copy that shares the entries until either side changes
// them). Changes posted while a write is under way wait as one: they are merged and written
// together from the newest list. A missing file (or one that cannot be updated) is written
// whole with the settings, as SaveRunVariables does.
class RunVariablesWriter {
  public:
    explicit RunVariablesWriter(QString filePath);
    ~RunVariablesWriter();  // writes what is still waiting first: nothing posted is lost
    RunVariablesWriter(const RunVariablesWriter&) = delete;
    RunVariablesWriter& operator=(const RunVariablesWriter&) = delete;

    void post(const CWatermarkList& list, const SSetting& settings,
              const WatermarkListChanges& changes);
    // Posts and waits until everything posted is written. False with *error when the last
    // write failed.
    bool postAndWait(const CWatermarkList& list, const SSetting& settings,
                     const WatermarkListChanges& changes, QString* error = nullptr);
    // Waits until everything posted is written.
    void waitUntilWritten();
    // Writes of the file done so far (each one replaces the file once).
    int writes() const { return m_writes.load(); }

  private:
    struct Job {
        CWatermarkList list;
        SSetting settings;
        WatermarkListChanges changes;
    };
    void run();
    bool write(const Job& job, QString& error) const;

    const QString m_filePath;
    std::mutex m_mutex;
    std::condition_variable m_wake;     // a job waits, or the writer is to end
    std::condition_variable m_written;  // a write ended
    std::optional<Job> m_waiting;
    bool m_busy = false;
    bool m_stop = false;
    bool m_lastWriteOk = true;
    QString m_lastError;
    std::atomic<int> m_writes{0};
    std::thread m_thread;  // last: starts once everything above exists
};

}  // namespace vellora
