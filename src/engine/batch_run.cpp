#include "engine/batch_run.h"

#include <algorithm>
#include <thread>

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

void applyRunOutcome(CPDFDocmentsData& record, const DocumentResult& result) {
    if (result.outcome == DocumentOutcome::Stopped) return;
    record.FileNote = result.note;
    record.IconIndex = result.iconIndex;
}

BatchRun::BatchRun(CPDFDocmentsList documents, CWatermarkList watermarks, RunParameters parameters)
    : m_documents(std::move(documents)),
      m_watermarks(std::move(watermarks)),
      m_parameters(std::move(parameters)),
      m_targets(planRunTargets(m_documents, m_parameters)) {}

template <typename Call>
void BatchRun::notify(Call&& call) {
    std::lock_guard lock(m_observerMutex);
    call();
}

RunResults BatchRun::run() {
    const int count = static_cast<int>(m_documents.size());
    {
        std::lock_guard lock(m_mutex);
        m_results.assign(count, DocumentResult{});
        m_done.assign(count, false);
        m_nextDocument = 0;
        m_nextReport = 0;
        m_reporting = false;
        m_totals = {};
    }
    const int jobs = std::clamp(m_parameters.jobs, 1, std::max(1, count));
    std::vector<std::thread> workers;
    workers.reserve(jobs);
    for (int i = 0; i < jobs; ++i) workers.emplace_back([this] { work(); });
    for (std::thread& t : workers) t.join();

    // Documents after one that was never started (a stop) are still reported in order.
    for (int i = m_nextReport; i < count; ++i) {
        if (!m_done[i] || !m_observer.documentFinished) continue;
        notify([&] { m_observer.documentFinished(i, m_results[i]); });
    }
    m_totals.cancelled = m_control.stopRequested();
    return m_totals;
}

void BatchRun::work() {
    PdfLibrary library;
    DocumentStamper stamper(library, m_parameters, m_watermarks, m_control);
    for (;;) {
        int index;
        {
            std::lock_guard lock(m_mutex);
            if (m_control.stopRequested() || m_nextDocument >= m_documents.size()) return;
            index = m_nextDocument++;
        }
        if (m_observer.documentStarted) notify([&] { m_observer.documentStarted(index); });
        DocumentEvents events;
        events.caption = [this, index](const QString& text) {
            if (m_observer.caption) notify([&] { m_observer.caption(index, text); });
        };
        events.status = [this, index](const QString& text) {
            if (m_observer.status) notify([&] { m_observer.status(index, text); });
        };
        events.progress = [this, index](int value, int maximum) {
            if (m_observer.progress) notify([&] { m_observer.progress(index, value, maximum); });
        };
        finished(index, stamper.stamp(m_documents.at(index), m_targets.at(index), events));
    }
}

void BatchRun::finished(int index, DocumentResult result) {
    {
        std::lock_guard lock(m_mutex);
        if (result.outcome == DocumentOutcome::Succeeded) {
            ++m_totals.succeeded;
        } else if (result.outcome != DocumentOutcome::Stopped) {
            ++m_totals.failed;
        }
        m_results[index] = std::move(result);
        m_done[index] = true;
        // Whoever reports already will reach this one too.
        if (m_reporting) return;
        m_reporting = true;
    }
    reportFinished();
}

void BatchRun::reportFinished() {
    for (;;) {
        std::vector<int> ready;
        {
            std::lock_guard lock(m_mutex);
            while (m_nextReport < static_cast<int>(m_done.size()) && m_done[m_nextReport]) {
                ready.push_back(m_nextReport++);
            }
            if (ready.empty()) {
                m_reporting = false;
                return;
            }
        }
        // A result is written once, before it is marked done, and never again.
        for (int i : ready) {
            if (m_observer.documentFinished) {
                notify([&] { m_observer.documentFinished(i, m_results[i]); });
            }
        }
    }
}

}  // namespace vellora
