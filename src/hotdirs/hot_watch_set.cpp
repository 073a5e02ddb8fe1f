/*
 * Runs HotFolderWatcher objects under caller-chosen int keys, all sharing one HotJournal. The
 * journal is opened on the first start() and reset once no watcher is left. Each watcher's signals
 * are forwarded with its key attached. start() replaces any watcher under the same key, refuses a
 * folder already watched under another key, and reads the directory's inputs before it builds the
 * watcher.
 */
#include "hotdirs/hot_watch_set.h"

#include <QFileInfo>

#include "hotdirs/hot_directory_inputs.h"

namespace vellora {

HotWatchSet::HotWatchSet(QString journalPath, HotFolderWatcher::Timing timing, QObject* parent)
    : QObject(parent), m_journalPath(std::move(journalPath)), m_timing(timing) {}

HotWatchSet::~HotWatchSet() {
    stopAll();
}

HotWatchSet::StartResult HotWatchSet::start(int key, const HotDirectory& directory,
                                            const HotWatchSources& sources, QString& error) {
    // Stopping first keeps the old watcher of this key out of watchedElsewhere(). If it was the
    // only watcher, the journal is released here and reopened just below.
    stop(key);
    if (!m_journal) {
        auto journal = std::make_unique<HotJournal>(m_journalPath);
        if (!journal->open(error)) return StartResult::JournalUnavailable;
        m_journal = std::move(journal);
    }
    // Every refusal releases the journal when nothing else watches, so a failed start never keeps
    // the lock.
    const auto refuse = [&](const QString& why) {
        error = why;
        releaseJournalWhenIdle();
        return StartResult::DirectoryRefused;
    };
    if (watchedElsewhere(key, directory.inFolder))
        return refuse(QStringLiteral("the folder is watched already"));
    HotDirectoryInputs inputs;
    QStringList problems;
    if (!readHotDirectoryInputs(directory, sources.library, sources.only, inputs, problems))
        return refuse(problems.join(QLatin1Char('\n')));

    auto watcher = std::make_unique<HotFolderWatcher>(
        directory, inputs.watermarks, sources.settings, inputs.passwords, *m_journal, m_timing);
    HotFolderWatcher* w = watcher.get();
    connect(w, &HotFolderWatcher::fileFinished, this,
            [this, key](const HotFileEvent& event) { emit fileFinished(key, event); });
    connect(w, &HotFolderWatcher::paused, this,
            [this, key](const QString& reason) { emit paused(key, reason); });
    connect(w, &HotFolderWatcher::resumed, this, [this, key] { emit resumed(key); });
    connect(w, &HotFolderWatcher::problem, this,
            [this, key](const QString& text) { emit problem(key, text); });
    // On failure the unique_ptr destroys the watcher before it is ever listed.
    if (!w->start(error)) return refuse(error);
    m_watchers.emplace(key, std::move(watcher));
    return StartResult::Watching;
}

void HotWatchSet::stop(int key) {
    auto it = m_watchers.find(key);
    if (it == m_watchers.end()) return;
    // Stopped while still listed: the files it finishes now are reported under its key.
    it->second->stop();
    m_watchers.erase(key);
    releaseJournalWhenIdle();
}

void HotWatchSet::stopAll() {
    while (!m_watchers.empty()) stop(m_watchers.begin()->first);
}

const HotFolderWatcher* HotWatchSet::watcher(int key) const {
    auto it = m_watchers.find(key);
    return it == m_watchers.end() ? nullptr : it->second.get();
}

bool HotWatchSet::watchedElsewhere(int key, const QString& folder) const {
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    // canonicalFilePath() is empty for a path that does not exist, so such a folder never counts
    // as watched elsewhere.
    if (canonical.isEmpty()) return false;
    for (const auto& [other, watcher] : m_watchers) {
        if (other != key &&
            QFileInfo(watcher->directory().inFolder).canonicalFilePath() == canonical)
            return true;
    }
    return false;
}

void HotWatchSet::releaseJournalWhenIdle() {
    if (m_watchers.empty()) m_journal.reset();
}

}  // namespace vellora
