/*
 * Writes RunVar.ini on one background thread. post keeps at most one waiting job under the mutex
 * and wakes the thread. run moves that job out, writes it with the lock released, then records the
 * result and wakes everyone waiting. waitUntilWritten blocks until nothing is waiting or busy. The
 * destructor sets m_stop, but the loop still writes a waiting job before it returns.
 */
#include "settings/run_variables_writer.h"

#include "model/watermark_list_store.h"
#include "settings/run_variables_file.h"

namespace vellora {

RunVariablesWriter::RunVariablesWriter(QString filePath)
    : m_filePath(std::move(filePath)), m_thread([this] { run(); }) {}

RunVariablesWriter::~RunVariablesWriter() {
    {
        std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    m_thread.join();
}

void RunVariablesWriter::post(const CWatermarkList& list, const SSetting& settings,
                              const WatermarkListChanges& changes) {
    // An empty change set posts nothing, so postAndWait then reports the previous write's result.
    if (changes.isEmpty()) return;
    {
        std::lock_guard lock(m_mutex);
        // A job still waiting takes the newest list and settings and merges in the new changes, so
        // several posts become one write.
        if (m_waiting) {
            m_waiting->list = list;
            m_waiting->settings = settings;
            m_waiting->changes.merge(changes);
        } else {
            m_waiting = Job{list, settings, changes};
        }
    }
    m_wake.notify_one();
}

bool RunVariablesWriter::postAndWait(const CWatermarkList& list, const SSetting& settings,
                                     const WatermarkListChanges& changes, QString* error) {
    post(list, settings, changes);
    waitUntilWritten();
    std::lock_guard lock(m_mutex);
    if (!m_lastWriteOk && error) *error = m_lastError;
    return m_lastWriteOk;
}

void RunVariablesWriter::waitUntilWritten() {
    std::unique_lock lock(m_mutex);
    m_written.wait(lock, [this] { return !m_waiting && !m_busy; });
}

void RunVariablesWriter::run() {
    for (;;) {
        std::unique_lock lock(m_mutex);
        m_wake.wait(lock, [this] { return m_stop || m_waiting; });
        // Both conditions wake the thread, and a waiting job is always taken first. This is how
        // the destructor's stop still flushes pending work.
        if (!m_waiting) return;  // stopping, and nothing is left to write
        const Job job = std::move(*m_waiting);
        m_waiting.reset();
        m_busy = true;
        // The write runs unlocked so the window can keep posting while it lasts.
        lock.unlock();
        QString error;
        const bool ok = write(job, error);
        lock.lock();
        m_busy = false;
        m_lastWriteOk = ok;
        m_lastError = error;
        ++m_writes;
        lock.unlock();
        // notify_all, because several threads may be waiting in waitUntilWritten.
        m_written.notify_all();
    }
}

bool RunVariablesWriter::write(const Job& job, QString& error) const {
    // The change-only save is tried first unless the whole file is asked for. Any failure of it
    // falls back to rewriting the whole file with the settings, and only that rewrite reports an
    // error.
    if (!job.changes.wholeFile && SaveWatermarkChanges(job.list, m_filePath, job.changes)) {
        return true;
    }
    return SaveRunVariables(job.list, job.settings, m_filePath, &error);
}

}  // namespace vellora
