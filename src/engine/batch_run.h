#pragma once

#include <functional>
#include <mutex>
#include <vector>

#include "documents/pdf_documents_data.h"
#include "engine/run_control.h"
#include "engine/run_parameters.h"
#include "model/watermark_data.h"

namespace vellora {

class DocumentCommitter;

// Follows a run. Calls come from the run's threads (its workers and the committer that puts saved
// files in place), one at a time; a window forwards them to its own thread (queued), a terminal
// prints them.
struct RunObserver {
    std::function<void(int index)> documentStarted;
    std::function<void(int index, const QString& caption)> caption;
    std::function<void(int index, const QString& status)> status;
    std::function<void(int index, int value, int maximum)> progress;
    // Once per document that was worked on, in list order whatever the number of workers. A
    // document left unsaved by a stop comes with the outcome Stopped.
    std::function<void(int index, const DocumentResult& result)> documentFinished;
};

// What a run does to every record before its first document: the icon the row starts with
// (locked, unlocked with a password, or plain) and an empty note.
void resetRunOutcomes(CPDFDocmentsList& documents);

// Stamps the ticked watermarks onto every document of the list, in list order, and saves,
// prints or both by the run's mode. Each worker has its own PDF library; with several workers
// documents are stamped at the same time and still reported in list order. A document's failure
// never ends the run. The documents' FileNote and IconIndex receive the outcomes.
class BatchRun {
  public:
    // The page plans of the documents must be built (buildPagePlans) against the same list.
    BatchRun(CPDFDocmentsList& documents, CWatermarkList watermarks, RunParameters parameters);

    void setObserver(RunObserver observer) { m_observer = std::move(observer); }
    // Pause, resume and stop; usable from any thread while run() works.
    RunControl& control() { return m_control; }

    CPDFDocmentsList& documents() { return m_documents; }
    // Runs to the end or to a stop; blocks the calling thread.
    RunResults run();
    // Outcome of each document, by list index (Stopped for those not worked on).
    const std::vector<DocumentResult>& results() const { return m_results; }

  private:
    void work();
    void finished(int index, DocumentResult result);

    DocumentCommitter* m_committer = nullptr;  // while run() works
    CPDFDocmentsList& m_documents;
    const CWatermarkList m_watermarks;
    const RunParameters m_parameters;
    QStringList m_fileNames;
    RunControl m_control;
    RunObserver m_observer;

    std::mutex m_mutex;  // guards everything below and serialises observer calls
    int m_nextDocument = 0;
    int m_nextReport = 0;
    std::vector<DocumentResult> m_results;
    std::vector<bool> m_done;
    RunResults m_totals;
};

}  // namespace vellora
