#include "engine/document_committer.h"

#include <set>

#include "engine/document_stamper.h"

namespace vellora {

namespace {

// Files written ahead of the committer: enough to keep the workers busy while it waits on the
// disk, few enough that a killed run leaves few temporary files behind.
constexpr int kMostUncommitted = 8;
// Documents one folder sync may serve: each sync costs as much as a file's, but the reports of a
// batch wait for it, so a committer behind the workers must not hold them back for long.
constexpr std::size_t kMostPerFolderSync = 16;

}  // namespace

void failSave(DocumentResult& result, const QString& error) {
    // A document that failed before, for whatever reason, keeps that reason.
    if (result.outcome != DocumentOutcome::Succeeded) return;
    // Printed (or not printing) but not saved: the save failure.
    const DocumentResult failed = documentResultFor(DocumentOutcome::SaveFailed);
    result.outcome = failed.outcome;
    result.note = failed.note;
    result.iconIndex = failed.iconIndex;
    result.outputPath.clear();
    result.detail = error;
}

DocumentCommitter::DocumentCommitter(Report report)
    : m_report(std::move(report)), m_thread([this] { run(); }) {}

DocumentCommitter::~DocumentCommitter() {
    finish();
}

void DocumentCommitter::add(int index, DocumentResult result, PendingFile file) {
    std::unique_lock lock(m_mutex);
    const bool pending = file.isPending();
    // The document the committer waits for always gets in, or a worker ahead in the list could
    // hold every place while the one behind it waits for a place.
    m_changed.wait(lock,
                   [&] { return !pending || m_uncommitted < kMostUncommitted || index <= m_next; });
    if (pending) ++m_uncommitted;
    m_waiting.emplace(index, Item{std::move(result), std::move(file)});
    m_changed.notify_all();
}

void DocumentCommitter::finish() {
    {
        std::lock_guard lock(m_mutex);
        if (!m_thread.joinable()) return;
        m_finishing = true;
        m_changed.notify_all();
    }
    m_thread.join();
}

void DocumentCommitter::run() {
    for (;;) {
        std::map<int, Item> batch;
        {
            std::unique_lock lock(m_mutex);
            m_changed.wait(lock, [this] { return m_finishing || m_waiting.count(m_next) != 0; });
            if (m_finishing && m_waiting.count(m_next) == 0) {
                if (m_waiting.empty()) return;
                // A stopped run: documents after one that never came are still committed.
                m_next = m_waiting.begin()->first;
            }
            takeReady(batch);
        }
        commitAndReport(batch);
    }
}

bool DocumentCommitter::takeReady(std::map<int, Item>& batch) {
    bool took = false;
    for (auto it = m_waiting.find(m_next);
         it != m_waiting.end() && it->first == m_next && batch.size() < kMostPerFolderSync;
         it = m_waiting.find(m_next)) {
        batch.insert(m_waiting.extract(it));
        ++m_next;
        took = true;
    }
    return took;
}

void DocumentCommitter::commitAndReport(std::map<int, Item>& batch) {
    std::set<QString> folders;
    auto next = batch.begin();
    for (;;) {
        int committed = 0;
        for (; next != batch.end(); ++next) {
            Item& item = next->second;
            if (!item.file.isPending()) continue;
            ++committed;
            QString error;
            if (item.file.commit(error)) {
                folders.insert(item.file.folder());
            } else {
                failSave(item.result, error);
            }
        }
        std::lock_guard lock(m_mutex);
        m_uncommitted -= committed;
        m_changed.notify_all();
        // Documents that became ready while the files were synced join the batch, so that the
        // folder sync serves them too.
        const int last = batch.rbegin()->first;
        if (!takeReady(batch)) break;
        next = batch.upper_bound(last);
    }
    for (const QString& folder : folders) syncFolder(folder);
    for (auto& [index, item] : batch) m_report(index, std::move(item.result));
}

}  // namespace vellora
