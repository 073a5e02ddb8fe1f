#pragma once

#include <QByteArray>
#include <QString>

#include <functional>

class QPDF;
class QPDFWriter;

namespace vellora {

// A complete new version of a file, written beside its target under a temporary name and
// waiting to take the target's place. Until commit() the target is untouched; destroying an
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
    bool isPending() const { return fd_ >= 0; }
    // The path the caller gave, and the folder whose entry the rename changes.
    const QString& path() const { return path_; }
    QString folder() const;

    // Puts the new version on the disk and renames it over the target. The rename reaches the
    // disk with the folder's next sync (syncFolder), which may serve several renames at once.
    bool commit(QString& error);

  private:
    friend PendingFile writePdfPending(QPDF& pdf, const QString& path,
                                       const std::function<void(QPDFWriter&)>& configure,
                                       QString& error);
    void discard();

    QString path_;
    QByteArray tempName_;
    QByteArray targetName_;
    int fd_ = -1;
};

// Writes a document into a temporary file in the target's folder (a symbolic link is followed to
// the file it names); the new file gets the permissions of the file it will replace. Nothing is
// pending when writing fails (error says why). `configure` sets the writer up.
PendingFile writePdfPending(QPDF& pdf, const QString& path,
                            const std::function<void(QPDFWriter&)>& configure, QString& error);

// Makes the renames into a folder last: syncs the folder's entries to the disk.
void syncFolder(const QString& folder);

// Commits and syncs the folder at once: the target is then the new file, for good.
bool commitNow(PendingFile& pending, QString& error);

}  // namespace vellora
