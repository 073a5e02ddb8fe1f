#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "documents/pdf_documents_data.h"
#include "engine/run_control.h"
#include "engine/run_parameters.h"
#include "engine/run_targets.h"
#include "model/watermark_data.h"

namespace vellora {

class DocumentCommitter;

// Follows a run. Calls come from the run's threads (its workers, and the committer that puts saved
// files in place), one at a time, and never while the run holds a lock of its own, so a callback
// may call back into the run (pause, stop, results). A window forwards them to its own thread
// (queued), a terminal prints them.
struct RunObserver {
    std::function<void(int index)> documentStarted;
    std::function<void(int index, const QString& caption)> caption;
    std::function<void(int index, const QString& status)> status;
    std::function<void(int index, int value, int maximum)> progress;
    // Once per document that was worked on, in list order whatever the number of workers. A
    // document left unsaved by a stop comes with the outcome Stopped. The result is the owner's
    // to apply to its record (applyRunOutcome), on the owner's own thread.
    std::function<void(int index, DocumentResult result)> documentFinished;
};

// What the owner of the records does before a run: every row starts with its icon (locked,
// unlocked with a password, or plain) and an empty note.
void resetRunOutcomes(CPDFDocmentsList& documents);
// What the owner does with a document's result: its note and icon, unless it was stopped (the
// row then keeps what it showed).
void applyRunOutcome(CPDFDocmentsData& record, const DocumentResult& result);

// Stamps the ticked watermarks onto every document of the list, in list order, and saves,
// prints or both by the run's mode. Each worker has its own PDF library; with several workers
// documents are stamped at the same time and still reported in list order. A document's failure
// never ends the run. A file listed more than once is stamped as its first entry only; the later
// entries come back as duplicates. Before the first document, the temporary files that killed
// runs left in the folders the run writes to are removed. The run works on its own copy of the
// records: it never writes into the caller's list, which reports its results through the observer
// instead.
class BatchRun {
  public:
    // The page plans of the documents must be built (buildPagePlans) against the same list; a
    // record whose page count is not known yet (-1) gets its plan once its worker has loaded it.
    BatchRun(CPDFDocmentsList documents, CWatermarkList watermarks, RunParameters parameters);

    void setObserver(RunObserver observer) { m_observer = std::move(observer); }
    // Pause, resume and stop; usable from any thread while run() works.
    RunControl& control() { return m_control; }
    const RunControl& control() const { return m_control; }

    // Only the documents whose entry is true are stamped and reported; the others are left to
    // another run, such as another shard of this one. Their backups and outputs are still
    // planned, so that no name depends on which documents this run takes. Default: all of them.
    void workOnlyOn(const std::vector<bool>& chosen);

    const CPDFDocmentsList& documents() const { return m_documents; }
    // Where each document's backup and output go; fixed before the run starts.
    const std::vector<DocumentTargets>& targets() const { return m_targets; }
    // Runs to the end or to a stop; blocks the calling thread.
    RunResults run();
    // Outcome of each document, by list index (Stopped for those not worked on), once run()
    // has returned.
    const std::vector<DocumentResult>& results() const { return m_results; }

  private:
    void work();
    // `position` in m_order.
    void finished(int position, DocumentResult result);
    void reportFinished();
    template <typename Call>
    void notify(Call&& call);

    DocumentCommitter* m_committer = nullptr;  // while run() works
    const CPDFDocmentsList m_documents;
    const CWatermarkList m_watermarks;
    const RunParameters m_parameters;
    const std::vector<DocumentTargets> m_targets;
    std::vector<int> m_order;  // the list indices of the documents worked on, in list order
    RunControl m_control;
    RunObserver m_observer;
    // Keeps observer calls one at a time; recursive, so a callback that makes the run report
    // again on the same thread does not wait for itself.
    std::recursive_mutex m_observerMutex;

    std::mutex m_mutex;                     // guards everything below
    int m_nextDocument = 0;                 // position in m_order
    int m_nextReport = 0;                   // position in m_order
    bool m_reporting = false;               // a worker is handing finished results to the observer
    std::vector<DocumentResult> m_results;  // by list index
    std::vector<bool> m_done;               // by position in m_order
    RunResults m_totals;
};

}  // namespace vellora
