#pragma once

#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <thread>

#include "engine/run_parameters.h"
#include "pdflib/atomic_file.h"

namespace vellora {

// Turns a document's result into the save failure `error` tells of: its file could not be put in
// place, and the target keeps what it had.
void failSave(DocumentResult& result, const QString& error);

// Puts the files a run has written in place of their targets, on a thread of its own, while the
// workers go on with the next documents. Documents are taken in list order: each waiting file is
// synced to the disk and renamed over its target (documents that become ready meanwhile join in,
// up to a bound; workers have usually synced them already), then every folder that received files
// is synced once for all of them, and only then are those documents reported, in list order. A file
// that cannot take its target's place fails its document with the save failure; the target keeps
// what it had.
class DocumentCommitter {
  public:
    using Report = std::function<void(int index, DocumentResult result)>;

    // `report` is called on the committer's thread, one document at a time.
    explicit DocumentCommitter(Report report);
    ~DocumentCommitter();
    DocumentCommitter(const DocumentCommitter&) = delete;
    DocumentCommitter& operator=(const DocumentCommitter&) = delete;

    // A document the run is done with, with the file that waits to replace its target (none when
    // it failed, was stopped or was only printed). Waits while too many files are uncommitted.
    void add(int index, DocumentResult result, PendingFile file);
    // Commits and reports what has been added, in list order, skipping the documents that never
    // came (a stopped run), and ends the thread.
    void finish();

  private:
    struct Item {
        DocumentResult result;
        PendingFile file;
    };
    void run();
    // Moves the documents ready in list order into `batch`, up to the bound of one folder sync;
    // whether there was any. Called with m_mutex held.
    bool takeReady(std::map<int, Item>& batch);
    void commitAndReport(std::map<int, Item>& batch);

    Report m_report;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::map<int, Item> m_waiting;  // by list index
    int m_next = 0;                 // the next index in list order
    int m_uncommitted = 0;          // files added and not yet committed
    bool m_finishing = false;
    std::thread m_thread;
};

}  // namespace vellora
