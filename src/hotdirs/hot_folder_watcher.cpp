/*
 * Watches one folder and turns each settled PDF arrival into a stamping job. Scans run on
 * notification or timer. A file waits in m_waiting until its identity holds still for settleMs and
 * no writer has it open. take() then claims an output path, and startTaken() journals the batch as
 * Taken with one sync before queueing it. Workers pop jobs under m_mutex and stamp them; results
 * return through m_done to the watcher's thread, where finished() journals the outcome and moves
 * the original. Every path that drops a job must release it from m_inFlight and m_claimedOutputs.
 */
#include "hotdirs/hot_folder_watcher.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <stdio.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "documents/backup_file_name.h"
#include "engine/document_stamper.h"
#include "engine/output_names.h"
#include "engine/run_texts.h"
#include "hotdirs/arrived_file_stamper.h"
#include "hotdirs/file_arrival.h"
#include "pdflib/atomic_file.h"
#include "pdflib/pdf_library.h"

namespace vellora {

namespace {

// Moves a file without ever replacing one: across file systems by a copy that is synced before
// the original goes.
bool moveWithoutReplacing(const QString& from, const QString& to, QString& error) {
    // RENAME_NOREPLACE makes the rename fail rather than overwrite an existing target; only a
    // cross-device failure falls back to copying.
    if (::renameat2(AT_FDCWD, QFile::encodeName(from).constData(), AT_FDCWD,
                    QFile::encodeName(to).constData(), RENAME_NOREPLACE) == 0) {
        syncFolder(QFileInfo(to).absolutePath());
        return true;
    }
    if (errno != EXDEV) {
        error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    // If the copy succeeds but the original cannot be removed, both files remain and the move is
    // reported as failed.
    if (!copyToNewFile(from, to, error)) return false;
    if (!QFile::remove(from)) {
        error = QStringLiteral("copied, but the original could not be removed");
        return false;
    }
    return true;
}

// Names starting with a dot, names without a .pdf ending, and names that isTemporaryFileName or
// isBackupBesideName accept are not arrivals.
bool isArrival(const QFileInfo& info) {
    const QString name = info.fileName();
    return info.isFile() && !name.startsWith(QLatin1Char('.')) &&
           name.endsWith(QLatin1String(".pdf"), Qt::CaseInsensitive) &&
           !isTemporaryFileName(name) && !isBackupBesideName(name);
}

}  // namespace

HotFolderWatcher::HotFolderWatcher(HotDirectory directory, CWatermarkList watermarks,
                                   SSetting settings, QStringList passwords, HotJournal& journal,
                                   Timing timing, QObject* parent)
    : QObject(parent),
      m_directory(std::move(directory)),
      m_watermarks(std::move(watermarks)),
      m_passwords(std::move(passwords)),
      m_journal(journal),
      m_timing(timing) {
    // In-place saves run as Save and folder output as SaveAs.
    m_parameters.mode =
        m_directory.action == HotDirectory::Action::SaveInPlace ? RunMode::Save : RunMode::SaveAs;
    m_parameters.settings = std::move(settings);
    m_clock.start();
    connect(&m_notifier, &QFileSystemWatcher::directoryChanged, this, &HotFolderWatcher::scan);
    connect(&m_pollTimer, &QTimer::timeout, this, &HotFolderWatcher::scan);
    connect(&m_rescanTimer, &QTimer::timeout, this, &HotFolderWatcher::scan);
    connect(&m_diskTimer, &QTimer::timeout, this, &HotFolderWatcher::retryPaused);
}

HotFolderWatcher::~HotFolderWatcher() {
    stop();
}

bool HotFolderWatcher::start(QString& error) {
    error = m_directory.problem();
    if (!error.isEmpty()) return false;
    // Made absolute so the prefix match on journal paths below and the paths scan() builds agree.
    m_directory.inFolder = QFileInfo(m_directory.inFolder).absoluteFilePath();
    // Temporary files a killed process left where this one writes.
    const QDateTime now = QDateTime::currentDateTime();
    removeStaleTemporaryFiles(m_directory.inFolder, now);
    if (m_directory.action == HotDirectory::Action::SaveToFolder)
        removeStaleTemporaryFiles(m_directory.outFolder, now);
    const QString backupFolder = backupFolderOf(m_parameters.settings);
    if (m_directory.action == HotDirectory::Action::SaveInPlace && !backupFolder.isEmpty())
        removeStaleTemporaryFiles(backupFolder, now);
    // Steps a crash left half done for files that are no longer there.
    const QString prefix = m_directory.inFolder + QLatin1Char('/');
    const auto entries = m_journal.entries();
    // A Taken or Stamped entry whose file has gone is closed as Done. Files still present are
    // finished later through consider() and recover().
    for (const auto& [path, entry] : entries) {
        if (!path.startsWith(prefix) || QFileInfo::exists(path)) continue;
        if (entry.state == HotJournal::State::Taken || entry.state == HotJournal::State::Stamped)
            journal(HotJournal::State::Done, path, entry.identity, entry.output);
    }
    m_stopping = false;
    m_control = std::make_unique<RunControl>();
    m_started = true;
    // A jobs value of 0 still gets one worker.
    for (int i = 0; i < std::max(1, m_directory.jobs); ++i)
        m_workers.emplace_back([this] { workerLoop(); });
    m_polled = needsPolling(m_directory.inFolder);
    // A folder that QFileSystemWatcher refuses is polled as well.
    if (!m_polled) m_polled = !m_notifier.addPath(m_directory.inFolder);
    // With the defaults the period is max(50, 1000 / 2) = 500 ms, below pollMs 2000, so waiting
    // files are rechecked twice per settle time.
    m_pollTimer.start(std::min(m_timing.pollMs, std::max(50, m_timing.settleMs / 2)));
    m_rescanTimer.start(m_timing.rescanMs);
    // The first scan picks up files that arrived while nothing watched.
    scan();
    return true;
}

void HotFolderWatcher::stop() {
    // A stop before start, or a second stop, does nothing; the destructor relies on this.
    if (!m_started) return;
    m_started = false;
    m_pollTimer.stop();
    m_rescanTimer.stop();
    m_diskTimer.stop();
    if (!m_notifier.directories().isEmpty()) m_notifier.removePaths(m_notifier.directories());
    {
        std::lock_guard lock(m_mutex);
        // Set under the mutex so a worker between its predicate check and its wait cannot miss the
        // wake.
        m_stopping = true;
    }
    m_control->requestStop();
    m_wake.notify_all();
    // Joining waits for each worker's current document. Jobs still queued stay in m_queue, because
    // workers return once m_stopping is set.
    for (std::thread& worker : m_workers) worker.join();
    m_workers.clear();
    // Handles on this thread what the joined workers left; the queued drain calls that run later
    // find m_done empty.
    drainFinished();
    // Taken but not begun: the journal has them as taken, so the next start takes them again.
    const auto release = [this](const Job& job) {
        m_inFlight.remove(job.path);
        m_claimedOutputs.remove(job.targets.outputPath);
    };
    std::for_each(m_queue.begin(), m_queue.end(), release);
    std::for_each(m_pausedJobs.begin(), m_pausedJobs.end(), release);
    m_queue.clear();
    m_pausedJobs.clear();
    m_paused = false;
}

void HotFolderWatcher::scan() {
    if (!m_started) return;
    const qint64 now = m_clock.elapsed();
    QSet<QString> present;
    const QFileInfoList files =
        QDir(m_directory.inFolder).entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo& info : files) {
        if (!isArrival(info)) continue;
        present.insert(info.absoluteFilePath());
        consider(info.absoluteFilePath(), now);
    }
    // All files taken in this scan are journaled together, so one sync covers the batch.
    startTaken();
    // Entries for files that vanished are dropped, so a file that comes back starts its settle
    // time again.
    for (auto it = m_waiting.begin(); it != m_waiting.end();) {
        it = present.contains(it.key()) ? std::next(it) : m_waiting.erase(it);
    }
    // Files waiting to settle are looked at again soon; otherwise only a polled folder is.
    const bool soon = m_polled || !m_waiting.isEmpty();
    if (soon && !m_pollTimer.isActive()) m_pollTimer.start();
    if (!soon) m_pollTimer.stop();
}

void HotFolderWatcher::consider(const QString& path, qint64 now) {
    // A file already queued, being stamped or paused is left to its job.
    if (m_inFlight.contains(path)) return;
    const std::optional<FileIdentity> identity = identityOf(path);
    if (!identity) return;
    // A finished entry with the same identity means this exact file was handled; a new file under
    // an old name differs and is taken. An unfinished entry goes to recover(), and when no
    // committed output is found the file falls through and is stamped again.
    if (const HotJournal::Entry* entry = m_journal.last(path)) {
        const bool finished =
            entry->state == HotJournal::State::Done || entry->state == HotJournal::State::Failed;
        if (finished && entry->identity == *identity) return;
        if (!finished && recover(path, *entry)) return;
    }
    auto waiting = m_waiting.find(path);
    // First sight, or a change since the last look, restarts the settle clock. With settleMs 1000,
    // a file seen at 0 ms and unchanged at 500 and 1200 ms is taken in the 1200 ms scan.
    if (waiting == m_waiting.end() || !(waiting->identity == *identity)) {
        m_waiting.insert(path, Waiting{*identity, now});
        return;
    }
    // While paused for disk space, settled files are held back rather than taken.
    if (now - waiting->sinceMs < m_timing.settleMs || m_paused) return;
    // Still being written (a slow copy between two writes): wait on.
    if (isOpenForWriting(path).value_or(false)) {
        waiting->sinceMs = now;
        return;
    }
    m_waiting.erase(waiting);
    take(path, *identity);
}

bool HotFolderWatcher::recover(const QString& path, const HotJournal::Entry& entry) {
    HotFileEvent event;
    event.folder = m_directory.inFolder;
    event.file = path;
    event.note = documentResultFor(DocumentOutcome::Succeeded).note;
    event.output = entry.output;
    if (entry.state == HotJournal::State::Stamped) {
        finishOriginal(path, entry.output, event);
        return true;
    }
    // Taken: the output is committed by one rename, so if it is there, it is whole.
    bool committed = false;
    FileIdentity stamped = entry.identity;
    if (m_directory.action == HotDirectory::Action::SaveToFolder) {
        committed = !entry.output.isEmpty() && QFileInfo::exists(entry.output);
    } else if (const std::optional<FileIdentity> now = identityOf(path)) {
        // An in-place save replaces the file, so a different inode means the stamped version is
        // there, and its identity is what the journal must keep.
        committed = now->inode != entry.identity.inode;
        stamped = *now;
    }
    if (!committed) return false;
    // True even when Stamped cannot be recorded, so the file is not taken in this scan; the next
    // scan tries recovery again.
    if (!journal(HotJournal::State::Stamped, path, stamped, entry.output)) return true;
    finishOriginal(path, entry.output, event);
    return true;
}

QString HotFolderWatcher::freeTarget(const QString& folder, const QString& fileName) const {
    const QString wanted = QDir(folder).absoluteFilePath(fileName);
    QString path = wanted;
    // Numbered variants are tried until one neither exists nor is claimed by another job, so two
    // same-named arrivals in one batch get different outputs.
    for (int n = 1; QFileInfo::exists(path) || m_claimedOutputs.contains(path); ++n)
        path = numberedPath(wanted, n);
    return path;
}

void HotFolderWatcher::take(const QString& path, const FileIdentity& identity) {
    // startedMs is taken here, so an event's seconds include time spent in the queue.
    Job job{path, identity, {}, m_clock.elapsed()};
    if (m_directory.action == HotDirectory::Action::SaveToFolder) {
        job.targets.outputPath = freeTarget(m_directory.outFolder, QFileInfo(path).fileName());
    } else {
        CPDFDocmentsData record;
        record.FilePath = path;
        record.FileName = QFileInfo(path).fileName();
        job.targets = planRunTargets({record}, m_parameters).front();
    }
    m_claimedOutputs.insert(job.targets.outputPath);
    m_inFlight.insert(path);
    m_taken.push_back(std::move(job));
}

void HotFolderWatcher::startTaken() {
    if (m_taken.empty()) return;
    std::vector<Job> taken;
    taken.swap(m_taken);
    QString error;
    bool recorded = true;
    for (const Job& job : taken) {
        // After the first failed record, later jobs are not recorded, and the whole batch is
        // released below.
        recorded = recorded && journal(HotJournal::State::Taken, job.path, job.identity,
                                       job.targets.outputPath);
    }
    // Durable before any output can be committed: a restart then knows the output is this
    // file's and does not stamp it again.
    if (!recorded || !m_journal.sync(error)) {
        // journal() has already reported its own failure, so only a sync error is reported here.
        // The released files settle again and are taken by a later scan.
        if (!error.isEmpty()) emit problem(error);
        for (const Job& job : taken) {
            m_inFlight.remove(job.path);
            m_claimedOutputs.remove(job.targets.outputPath);
        }
        return;
    }
    {
        std::lock_guard lock(m_mutex);
        for (Job& job : taken) m_queue.push_back(std::move(job));
    }
    m_wake.notify_all();
}

void HotFolderWatcher::workerLoop() {
    // Each worker owns its PdfLibrary; only the queue and the done list are shared, under m_mutex.
    PdfLibrary library;
    for (;;) {
        Job job;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_queue.empty(); });
            // On stop a worker returns even with jobs queued; stop() releases them.
            if (m_stopping || m_queue.empty()) return;
            job = std::move(m_queue.front());
            m_queue.pop_front();
        }
        DocumentResult result = stampArrivedFile(library, *m_control, m_watermarks, m_parameters,
                                                 job.path, job.targets, m_passwords);
        {
            std::lock_guard lock(m_mutex);
            m_done.push_back(Done{std::move(job), std::move(result)});
        }
        // finished() and the journal are used only on the watcher's thread; the queued call
        // carries the result there.
        QMetaObject::invokeMethod(this, &HotFolderWatcher::drainFinished, Qt::QueuedConnection);
    }
}

void HotFolderWatcher::drainFinished() {
    std::vector<Done> done;
    {
        std::lock_guard lock(m_mutex);
        // Swapped out under the lock and handled unlocked, so workers never wait on moves or
        // journal writes.
        done.swap(m_done);
    }
    for (const Done& d : done) finished(d.job, d.result);
}

bool HotFolderWatcher::diskIsFull(const Job& job) const {
    const QString folder = QFileInfo(job.targets.outputPath).absolutePath();
    const qint64 free = freeBytes(folder);
    // Room for the stamped copy, its temporary file and some margin.
    return free >= 0 && free < 2 * job.identity.size + (1 << 20);
}

void HotFolderWatcher::finished(const Job& job, const DocumentResult& result) {
    if (result.outcome == DocumentOutcome::Stopped) {
        // Left as taken: the next start stamps it.
        m_inFlight.remove(job.path);
        m_claimedOutputs.remove(job.targets.outputPath);
        return;
    }
    // A save failure on a full disk keeps the job's in-flight mark and claimed output, so it is
    // retried rather than failed.
    if (result.outcome == DocumentOutcome::SaveFailed && diskIsFull(job)) {
        m_pausedJobs.push_back(job);
        if (!m_paused) {
            m_paused = true;
            emit paused(QStringLiteral("the disk of %1 is full: waiting for room")
                            .arg(QFileInfo(job.targets.outputPath).absolutePath()));
            m_diskTimer.start(m_timing.diskRetryMs);
        }
        return;
    }
    m_inFlight.remove(job.path);
    m_claimedOutputs.remove(job.targets.outputPath);
    HotFileEvent event;
    event.folder = m_directory.inFolder;
    event.file = job.path;
    event.outcome = result.outcome;
    event.note = result.note;
    event.detail = result.detail;
    event.seconds = double(m_clock.elapsed() - job.startedMs) / 1000.0;
    if (result.outcome != DocumentOutcome::Succeeded) {
        failOriginal(job.path, job.identity, event);
        return;
    }
    event.output = result.outputPath;
    // After an in-place save the file has a new identity, which is recorded so later scans
    // recognise it; if it cannot be read, the original's identity is used.
    const FileIdentity stamped = m_directory.action == HotDirectory::Action::SaveInPlace
                                     ? identityOf(job.path).value_or(job.identity)
                                     : job.identity;
    // Without Stamped in the journal the original stays put; its Taken entry lets recover() take
    // it up on a later scan.
    if (!journal(HotJournal::State::Stamped, job.path, stamped, result.outputPath)) return;
    finishOriginal(job.path, result.outputPath, event);
}

void HotFolderWatcher::finishOriginal(const QString& path, const QString& output,
                                      HotFileEvent event) {
    QString movedTo;
    // An original already gone is only recorded.
    if (!m_directory.doneFolder.isEmpty() && QFileInfo::exists(path)) {
        const QString target = freeTarget(m_directory.doneFolder, QFileInfo(path).fileName());
        QString error;
        if (moveWithoutReplacing(path, target, error)) {
            movedTo = target;
        } else {
            emit problem(QStringLiteral("%1 was stamped but could not be moved to %2: %3")
                             .arg(path, m_directory.doneFolder, error));
        }
    }
    // When the original stays, its current identity is recorded so later scans skip it; after a
    // move, a default identity is recorded.
    const FileIdentity identity = identityOf(path).value_or(FileIdentity{});
    journal(HotJournal::State::Done, path, identity, movedTo.isEmpty() ? output : movedTo);
    event.movedTo = movedTo;
    if (event.output.isEmpty()) event.output = output;
    emit fileFinished(event);
}

void HotFolderWatcher::failOriginal(const QString& path, const FileIdentity& identity,
                                    HotFileEvent event) {
    // A note and a detail give "note: detail"; an empty detail gives the note alone.
    const QString reason =
        event.detail.isEmpty() ? event.note : event.note + QStringLiteral(": ") + event.detail;
    if (!m_directory.errorFolder.isEmpty()) {
        const QString target = freeTarget(m_directory.errorFolder, QFileInfo(path).fileName());
        // The reason first: a crash between the two leaves the file to be tried again, never
        // set aside without its reason.
        QString error;
        // The reason file is the target name plus .txt, as error/a.pdf.txt beside error/a.pdf. If
        // the reason is written but the move fails, the file stays and the reason file remains.
        if (writeBytesAtomically(target + QStringLiteral(".txt"),
                                 (reason + QLatin1Char('\n')).toUtf8(), error) &&
            moveWithoutReplacing(path, target, error)) {
            event.movedTo = target;
        } else {
            emit problem(QStringLiteral("%1 failed and could not be moved to %2: %3")
                             .arg(path, m_directory.errorFolder, error));
        }
    }
    // Failed keeps the original identity, so a file left in place is not tried again until it
    // changes.
    journal(HotJournal::State::Failed, path, identity, event.movedTo, reason);
    emit fileFinished(event);
}

bool HotFolderWatcher::journal(HotJournal::State state, const QString& path,
                               const FileIdentity& identity, const QString& output,
                               const QString& note) {
    QString error;
    if (m_journal.record({state, path, identity, output, note}, error, false)) return true;
    emit problem(error);
    return false;
}

void HotFolderWatcher::retryPaused() {
    // Resumes only when every paused job has room; one short folder keeps them all waiting.
    for (const Job& job : m_pausedJobs) {
        if (diskIsFull(job)) return;
    }
    m_diskTimer.stop();
    m_paused = false;
    {
        std::lock_guard lock(m_mutex);
        // Paused jobs kept their claims and in-flight marks, so they return to the queue without
        // being journaled again.
        for (Job& job : m_pausedJobs) m_queue.push_back(std::move(job));
    }
    m_pausedJobs.clear();
    m_wake.notify_all();
    emit resumed();
}

}  // namespace vellora
