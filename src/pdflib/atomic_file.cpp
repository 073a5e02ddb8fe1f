#include "atomic_file.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellora {

namespace {

// Mode for a new file: what creat() would give under the process's umask.
mode_t defaultFileMode() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (status.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : status.readAll().split('\n')) {
            if (line.startsWith("Umask:")) {
                bool ok = false;
                const uint mask = line.mid(6).trimmed().toUInt(&ok, 8);
                if (ok) return static_cast<mode_t>(0666 & ~mask);
            }
        }
    }
    return 0644;
}

QString systemError(int code) {
    return QString::fromLocal8Bit(std::strerror(code));
}

}  // namespace

PendingFile::~PendingFile() {
    discard();
}

PendingFile::PendingFile(PendingFile&& other) noexcept
    : path_(std::move(other.path_)),
      tempName_(std::move(other.tempName_)),
      targetName_(std::move(other.targetName_)),
      fd_(std::exchange(other.fd_, -1)) {}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        discard();
        path_ = std::move(other.path_);
        tempName_ = std::move(other.tempName_);
        targetName_ = std::move(other.targetName_);
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

void PendingFile::discard() {
    if (fd_ < 0) return;
    ::close(fd_);
    ::unlink(tempName_.constData());
    fd_ = -1;
}

QString PendingFile::folder() const {
    return QFileInfo(QFile::decodeName(targetName_)).absolutePath();
}

bool PendingFile::commit(QString& error) {
    if (fd_ < 0) {
        error = QStringLiteral("Cannot save %1: nothing was written").arg(path_);
        return false;
    }
    if (::fsync(fd_) != 0) {
        error = QStringLiteral("Cannot save %1: %2").arg(path_, systemError(errno));
        discard();
        return false;
    }
    ::close(std::exchange(fd_, -1));
    if (::rename(tempName_.constData(), targetName_.constData()) != 0) {
        error = QStringLiteral("Cannot save %1: %2").arg(path_, systemError(errno));
        ::unlink(tempName_.constData());
        return false;
    }
    return true;
}

PendingFile writeFilePending(const QString& path,
                             const std::function<bool(std::FILE* file, QString& reason)>& produce,
                             QString& error) {
    PendingFile pending;
    QFileInfo info(path);
    QString target = info.absoluteFilePath();
    if (info.isSymLink()) {
        const QString resolved = info.symLinkTarget();
        if (!resolved.isEmpty()) target = resolved;
    }
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir()) {
        error = QStringLiteral("Cannot save %1: it is a folder").arg(path);
        return pending;
    }
    const QByteArray targetName = QFile::encodeName(target);
    QByteArray tempName = QFile::encodeName(targetInfo.absolutePath() + QStringLiteral("/.") +
                                            targetInfo.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkostemp(tempName.data(), O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, systemError(errno));
        return pending;
    }
    // From here on the temporary file is the pending file's: every failure removes it.
    pending.path_ = path;
    pending.tempName_ = tempName;
    pending.targetName_ = targetName;
    pending.fd_ = fd;
    struct stat existing {};
    const bool replacing = ::stat(targetName.constData(), &existing) == 0;
    ::fchmod(fd, replacing ? (existing.st_mode & 07777) : defaultFileMode());
    if (replacing) {
        // Best effort: only a privileged process may hand the file to its former owner.
        [[maybe_unused]] const int owned = ::fchown(fd, existing.st_uid, existing.st_gid);
    }

    // The stream has a descriptor of its own, so that closing it leaves the pending one open for
    // the sync at commit time.
    const int streamFd = ::fcntl(fd, F_DUPFD_CLOEXEC, 0);
    std::FILE* file = streamFd >= 0 ? ::fdopen(streamFd, "wb") : nullptr;
    if (file == nullptr) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, systemError(errno));
        if (streamFd >= 0) ::close(streamFd);
        pending.discard();
        return pending;
    }
    QString reason;
    bool ok = produce(file, reason);
    if (!ok) error = QStringLiteral("Cannot save %1: %2").arg(path, reason);
    // stdio may swallow a failed write (a full disk) into the stream's error flag.
    if (ok && (std::fflush(file) != 0 || std::ferror(file) != 0)) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, systemError(errno));
        ok = false;
    }
    if (std::fclose(file) != 0 && ok) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, systemError(errno));
        ok = false;
    }
    if (!ok) {
        pending.discard();
        return pending;
    }
    // The rest goes on its way to the disk now, so that the sync at commit time finds little left.
    ::sync_file_range(fd, 0, 0, SYNC_FILE_RANGE_WRITE);
    return pending;
}

void syncFolder(const QString& folder) {
    const int fd =
        ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool commitNow(PendingFile& pending, QString& error) {
    if (!pending.commit(error)) return false;
    syncFolder(pending.folder());
    return true;
}

bool writeFileAtomically(const QString& path,
                         const std::function<bool(std::FILE* file, QString& reason)>& produce,
                         QString& error) {
    PendingFile pending = writeFilePending(path, produce, error);
    return pending.isPending() && commitNow(pending, error);
}

bool copyFileAtomically(const QString& source, const QString& target, QString& error) {
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot read %1: %2").arg(source, in.errorString());
        return false;
    }
    return writeFileAtomically(
        target,
        [&in](std::FILE* file, QString& reason) {
            char buffer[1 << 16];
            for (;;) {
                const qint64 n = in.read(buffer, sizeof buffer);
                if (n < 0) {
                    reason = in.errorString();
                    return false;
                }
                if (n == 0) return true;
                if (std::fwrite(buffer, 1, size_t(n), file) != size_t(n)) {
                    reason = systemError(errno);
                    return false;
                }
            }
        },
        error);
}

}  // namespace vellora
