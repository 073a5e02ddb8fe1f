#include "engine/batch_run.h"

#include <algorithm>
#include <thread>

#include "engine/document_committer.h"
#include "engine/document_stamper.h"
#include "pdflib/pdf_library.h"

namespace vellora {

void resetRunOutcomes(CPDFDocmentsList& documents) {
    for (CPDFDocmentsData& d : documents) {
        d.IconIndex = d.FileIsLock == 0           ? kIconLocked
                      : !d.FilePassword.isEmpty() ? kIconUnlocked
                                                  : kIconDocument;
        d.FileNote.clear();
    }
}

BatchRun::BatchRun(CPDFDocmentsList& documents, CWatermarkList watermarks, RunParameters parameters)
    : m_documents(documents),
      m_watermarks(std::move(watermarks)),
      m_parameters(std::move(parameters)) {
    for (const CPDFDocmentsData& d : m_documents) m_fileNames.append(d.FileName);
}

RunResults BatchRun::run() {
    const int count = static_cast<int>(m_documents.size());
    m_results.assign(count, DocumentResult{});
    m_done.assign(count, false);
    m_nextDocument = 0;
    m_nextReport = 0;
    m_totals = {};
    resetRunOutcomes(m_documents);
    const int jobs = std::clamp(m_parameters.jobs, 1, std::max(1, count));
    {
        // Saved files take their targets' places on the committer's thread, in list order, while
        // the workers stamp the next documents.
        DocumentCommitter committer(
            [this](int index, DocumentResult result) { finished(index, std::move(result)); });
        m_committer = &committer;
        std::vector<std::thread> workers;
        workers.reserve(jobs);
        for (int i = 0; i < jobs; ++i) workers.emplace_back([this] { work(); });
        for (std::thread& t : workers) t.join();
        committer.finish();
        m_committer = nullptr;
    }

    // Documents after one that was never started (a stop) are still reported in order.
    std::lock_guard lock(m_mutex);
    for (; m_nextReport < count; ++m_nextReport) {
        if (!m_done[m_nextReport]) continue;
        if (m_observer.documentFinished) {
            m_observer.documentFinished(m_nextReport, m_results[m_nextReport]);
        }
    }
    m_totals.cancelled = m_control.stopRequested();
    return m_totals;
}

void BatchRun::work() {
    PdfLibrary library;
    DocumentStamper stamper(library, m_parameters, m_watermarks, m_fileNames, m_control);
    for (;;) {
        int index;
        {
            std::lock_guard lock(m_mutex);
            if (m_control.stopRequested() || m_nextDocument >= m_documents.size()) return;
            index = m_nextDocument++;
            if (m_observer.documentStarted) m_observer.documentStarted(index);
        }
        DocumentEvents events;
        events.caption = [this, index](const QString& text) {
            std::lock_guard lock(m_mutex);
            if (m_observer.caption) m_observer.caption(index, text);
        };
        events.status = [this, index](const QString& text) {
            std::lock_guard lock(m_mutex);
            if (m_observer.status) m_observer.status(index, text);
        };
        events.progress = [this, index](int value, int maximum) {
            std::lock_guard lock(m_mutex);
            if (m_observer.progress) m_observer.progress(index, value, maximum);
        };
        PendingFile written;
        DocumentResult result = stamper.stamp(m_documents.at(index), index, events, &written);
        m_committer->add(index, std::move(result), std::move(written));
    }
}

void BatchRun::finished(int index, DocumentResult result) {
    std::lock_guard lock(m_mutex);
    CPDFDocmentsData& record = m_documents[index];
    if (result.outcome != DocumentOutcome::Stopped) {
        record.FileNote = result.note;
        record.IconIndex = result.iconIndex;
        if (result.outcome == DocumentOutcome::Succeeded) {
            ++m_totals.succeeded;
        } else {
            ++m_totals.failed;
        }
    }
    m_results[index] = std::move(result);
    m_done[index] = true;
    while (m_nextReport < static_cast<int>(m_done.size()) && m_done[m_nextReport]) {
        if (m_observer.documentFinished) {
            m_observer.documentFinished(m_nextReport, m_results[m_nextReport]);
        }
        ++m_nextReport;
    }
}

}  // namespace vellora
