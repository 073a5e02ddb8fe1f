/*
 * Runs a stamping batch on several worker threads. Each worker claims the next position in m_order
 * under m_mutex, stamps and syncs its file, then hands the result to a DocumentCommitter, which
 * renames files in list order and calls finished(). finished() records totals and results.
 * Whichever caller finds no reporter active then drains the consecutive done positions to the
 * observer, so documentFinished arrives in list order. After the workers and committer end, run()
 * reports positions left behind a gap and returns the totals.
 */
#include "engine/batch_run.h"

#include <QFileInfo>

#include <algorithm>
#include <numeric>
#include <set>
#include <thread>

#include "engine/document_committer.h"
#include "engine/document_stamper.h"
#include "engine/run_texts.h"
#include "pdflib/atomic_file.h"
#include "pdflib/pdf_library.h"

namespace vellora {

namespace {

// What killed runs left in the folders this run writes to: their temporary files, older than it.
void removeLeftTemporaryFiles(const std::vector<DocumentTargets>& targets,
                              const std::vector<int>& worked, const QDateTime& runStart) {
    // Collects each distinct folder the chosen documents back up to or write into, so a folder
    // shared by many documents is cleaned only once.
    std::set<QString> folders;
    for (const int index : worked) {
        const DocumentTargets& t = targets[index];
        for (const QString& path : {t.backupPath, t.outputPath}) {
            if (!path.isEmpty()) folders.insert(QFileInfo(path).absolutePath());
        }
    }
    for (const QString& folder : folders) removeStaleTemporaryFiles(folder, runStart);
}

// The note names the first entry in one-based numbering: firstEntry 2 gives the note for entry 3.
DocumentResult duplicateResult(int firstEntry) {
    DocumentResult r = documentResultFor(DocumentOutcome::Duplicate);
    r.note = runtext::duplicateNote(firstEntry + 1);
    return r;
}

}  // namespace

void resetRunOutcomes(CPDFDocmentsList& documents) {
    for (CPDFDocmentsData& d : documents) {
        // FileIsLock 0 means still locked; otherwise a stored password shows the unlocked icon,
        // and no password the plain document icon.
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
      m_targets(planRunTargets(m_documents, m_parameters)),
      m_order(m_documents.size()) {
    // By default every list index is worked on: for 4 documents m_order is 0, 1, 2, 3.
    std::iota(m_order.begin(), m_order.end(), 0);
}

void BatchRun::workOnlyOn(const std::vector<bool>& chosen) {
    m_order.clear();
    for (int i = 0; i < m_documents.size(); ++i) {
        // Entries beyond the length of `chosen` count as not chosen; m_order stays ascending, so
        // list order is kept.
        if (i < int(chosen.size()) && chosen[i]) m_order.push_back(i);
    }
}

template <typename Call>
void BatchRun::notify(Call&& call) {
    std::lock_guard lock(m_observerMutex);
    call();
}

RunResults BatchRun::run() {
    const int count = static_cast<int>(m_order.size());
    {
        std::lock_guard lock(m_mutex);
        // m_results is by list index and starts at the default result, which documents not worked
        // on keep; m_done is by position in m_order.
        m_results.assign(m_documents.size(), DocumentResult{});
        m_done.assign(count, false);
        m_nextDocument = 0;
        m_nextReport = 0;
        m_reporting = false;
        m_totals = {};
    }
    // At least one worker and no more than there are documents: jobs 8 with 3 documents gives 3,
    // and 0 documents gives 1 worker, which returns at once.
    const int jobs = std::clamp(m_parameters.jobs, 1, std::max(1, count));
    if (m_parameters.removeStaleTemporaryFiles) {
        removeLeftTemporaryFiles(m_targets, m_order, QDateTime::currentDateTime());
    }
    {
        // Saved files take their targets' places on the committer's thread, in list order, while
        // the workers stamp the next documents.
        DocumentCommitter committer(
            [this](int position, DocumentResult result) { finished(position, std::move(result)); });
        // Workers reach the committer through this pointer; it is cleared after finish() because
        // the committer is destroyed at the end of this block.
        m_committer = &committer;
        std::vector<std::thread> workers;
        workers.reserve(jobs);
        for (int i = 0; i < jobs; ++i) workers.emplace_back([this] { work(); });
        // All workers are joined before finish(), so every add() has happened before the committer
        // drains what is left.
        for (std::thread& t : workers) t.join();
        committer.finish();
        m_committer = nullptr;
    }

    // Documents after one that was never started (a stop) are still reported in order.
    for (int position = m_nextReport; position < count; ++position) {
        if (!m_done[position] || !m_observer.documentFinished) continue;
        const int index = m_order[position];
        notify([&] { m_observer.documentFinished(index, m_results[index]); });
    }
    m_totals.cancelled = m_control.stopRequested();
    return m_totals;
}

void BatchRun::work() {
    PdfLibrary library;
    DocumentStamper stamper(library, m_parameters, m_watermarks, m_control);
    for (;;) {
        int position;
        {
            std::lock_guard lock(m_mutex);
            // The stop check and the claim of a position happen under m_mutex, so no two workers
            // take the same position and none starts one after a stop.
            if (m_control.stopRequested() || m_nextDocument >= int(m_order.size())) return;
            position = m_nextDocument++;
        }
        const int index = m_order[position];
        // A file is stamped once, however often it is listed.
        const int duplicateOf = m_targets.at(index).duplicateOf;
        if (duplicateOf >= 0) {
            // A duplicate still passes through the committer, with no file, so that it keeps its
            // place in list order.
            m_committer->add(position, duplicateResult(duplicateOf), PendingFile());
            continue;
        }
        if (m_observer.documentStarted) notify([&] { m_observer.documentStarted(index); });
        DocumentEvents events;
        // Each callback captures the list index and goes through notify, so observer calls from
        // different workers never overlap.
        events.caption = [this, index](const QString& text) {
            if (m_observer.caption) notify([&] { m_observer.caption(index, text); });
        };
        events.status = [this, index](const QString& text) {
            if (m_observer.status) notify([&] { m_observer.status(index, text); });
        };
        events.progress = [this, index](int value, int maximum) {
            if (m_observer.progress) notify([&] { m_observer.progress(index, value, maximum); });
        };
        PendingFile written;
        DocumentResult result =
            stamper.stamp(m_documents.at(index), m_targets.at(index), events, &written);
        // Synced here, where workers wait on the disk side by side; the committer, which takes
        // documents one at a time in list order, then only renames.
        QString syncError;
        // A failed sync turns a success into a save failure; the result still goes to the
        // committer so that its position is filled.
        if (written.isPending() && !written.makeDurable(syncError)) failSave(result, syncError);
        m_committer->add(position, std::move(result), std::move(written));
    }
}

void BatchRun::finished(int position, DocumentResult result) {
    {
        std::lock_guard lock(m_mutex);
        const int index = m_order[position];
        // A Stopped result is counted in no total.
        if (result.outcome == DocumentOutcome::Succeeded) {
            ++m_totals.succeeded;
        } else if (result.outcome == DocumentOutcome::Duplicate) {
            ++m_totals.duplicates;
        } else if (result.outcome == DocumentOutcome::NothingToRemove) {
            ++m_totals.nothingToRemove;
        } else if (result.outcome != DocumentOutcome::Stopped) {
            ++m_totals.failed;
        }
        m_results[index] = std::move(result);
        m_done[position] = true;
        // Whoever reports already will reach this one too.
        if (m_reporting) return;
        // m_reporting is set under the same lock that marks a position done, so only one thread
        // drains at a time, and a position marked meanwhile is picked up by its next loop.
        m_reporting = true;
    }
    reportFinished();
}

void BatchRun::reportFinished() {
    for (;;) {
        std::vector<int> ready;
        {
            std::lock_guard lock(m_mutex);
            // Takes only the unbroken run of done positions from m_nextReport: with positions 0
            // and 2 done it takes 0 and stops at 1.
            while (m_nextReport < static_cast<int>(m_done.size()) && m_done[m_nextReport]) {
                ready.push_back(m_nextReport++);
            }
            if (ready.empty()) {
                // Cleared under the lock when nothing is ready, so a finished() that marks a
                // position after this point starts reporting by itself.
                m_reporting = false;
                return;
            }
        }
        // A result is written once, before it is marked done, and never again.
        for (const int position : ready) {
            const int index = m_order[position];
            if (m_observer.documentFinished) {
                // The observer is called outside m_mutex, so a callback may call back into the
                // run.
                notify([&] { m_observer.documentFinished(index, m_results[index]); });
            }
        }
    }
}

}  // namespace vellora
