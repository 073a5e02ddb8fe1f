#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <cstdio>
#include <functional>

namespace vellora {

// How a pending file is made beyond its contents.
struct PendingFileOptions {
    // The file whose permission bits (and group, where the process may set it) the new file
    // takes from the moment it exists; empty: the file it replaces, or what a new file gets under
    // the umask.
    QString permissionsFrom;
    // Reads the complete written file (at the path it is given) before it may wait for its
    // target; false with a reason when the file is not sound.
    std::function<bool(const QString& writtenPath, QString& reason)> check;
    // False: the commit fails, leaving the existing file alone, when the target exists by then.
    bool replaceTarget = true;
};

// A complete new version of a file, written beside its target under a temporary name of its own
// and waiting to take the target's place. Until commit() the target is untouched; destroying an
// uncommitted file removes it, so that nothing half done is left behind.
class PendingFile {
  public:
    PendingFile() = default;
    ~PendingFile();
    PendingFile(PendingFile&& other) noexcept;
    PendingFile& operator=(PendingFile&& other) noexcept;
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    // False for a default-constructed, committed or moved-from file.
    bool isPending() const { return m_fd >= 0; }
    // The path the caller gave, and the folder whose entry the rename changes.
    const QString& path() const { return m_path; }
    QString folder() const;

    // Puts the new version on the disk, where it is not yet; on failure nothing is pending any
    // more. Threads that write files call it, so that the one committing them renames only.
    bool makeDurable(QString& error);
    // Puts the new version on the disk and renames it over the target. The rename reaches the
    // disk with the folder's next sync (syncFolder), which may serve several renames at once.
    bool commit(QString& error);

  private:
    friend PendingFile writeFilePending(
        const QString& path, const std::function<bool(std::FILE* file, QString& reason)>& produce,
        QString& error, const PendingFileOptions& options);
    void discard();

    QString m_path;
    QByteArray m_tempName;
    QByteArray m_targetName;
    int m_fd = -1;
    bool m_replaceTarget = true;
    bool m_durable = false;
};

// Writes a file completely into a temporary file of a unique name in the target's folder, where it
// waits to replace the target: writers working at the same time never share a temporary file. A
// symbolic link is followed to the file it names. `produce` writes the contents to the stream it
// is given and returns false with a reason when it cannot. Nothing is pending on any failure
// (`error` says why).
PendingFile writeFilePending(const QString& path,
                             const std::function<bool(std::FILE* file, QString& reason)>& produce,
                             QString& error, const PendingFileOptions& options = {});

// Whether a file name is that of a temporary file written here: ".NAME.XXXXXX.vellora-part".
bool isTemporaryFileName(const QString& fileName);
// Removes the temporary files written here (regular files only) that were last changed before
// `before` from a folder: what a killed writer left. Returns how many went.
int removeStaleTemporaryFiles(const QString& folder, const QDateTime& before);

// Makes the renames into a folder last: syncs the folder's entries to the disk.
void syncFolder(const QString& folder);

// Commits and syncs the folder at once: the target is then the new file, for good.
bool commitNow(PendingFile& pending, QString& error);

// Writes and commits at once: the target is either the old file or the new one, never a partial
// file. False with `error` set on any failure; the target is then as it was.
bool writeFileAtomically(const QString& path,
                         const std::function<bool(std::FILE* file, QString& reason)>& produce,
                         QString& error, const PendingFileOptions& options = {});

// `data` written as above.
bool writeBytesAtomically(const QString& path, const QByteArray& data, QString& error);

// A copy of `source` written as above to `target`, with the source's permission bits and group.
// Never replaces an existing target: the copy then fails.
bool copyToNewFile(const QString& source, const QString& target, QString& error);

}  // namespace vellora
