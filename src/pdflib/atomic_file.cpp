#include "atomic_file.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>
#include <utility>

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellora {

namespace {

// Marks the temporary files written here, so that a later run knows what a killed one left.
constexpr char kTemporarySuffix[] = ".vellora-part";
// Room for the dot, the random part and the suffix within a file name's 255 bytes.
constexpr int kLongestNamePart = 200;

// Renames without replacing an existing target; where the file system cannot do that in one step,
// a hard link does the same.
int renameWithoutReplacing(const char* from, const char* to) {
    if (::renameat2(AT_FDCWD, from, AT_FDCWD, to, RENAME_NOREPLACE) == 0) return 0;
    if (errno != EINVAL && errno != ENOSYS) return -1;
    if (::link(from, to) != 0) return -1;
    ::unlink(from);
    return 0;
}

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
    : m_path(std::move(other.m_path)),
      m_tempName(std::move(other.m_tempName)),
      m_targetName(std::move(other.m_targetName)),
      m_fd(std::exchange(other.m_fd, -1)),
      m_replaceTarget(other.m_replaceTarget),
      m_durable(other.m_durable) {}

PendingFile& PendingFile::operator=(PendingFile&& other) noexcept {
    if (this != &other) {
        discard();
        m_path = std::move(other.m_path);
        m_tempName = std::move(other.m_tempName);
        m_targetName = std::move(other.m_targetName);
        m_fd = std::exchange(other.m_fd, -1);
        m_replaceTarget = other.m_replaceTarget;
        m_durable = other.m_durable;
    }
    return *this;
}

void PendingFile::discard() {
    if (m_fd < 0) return;
    ::close(m_fd);
    ::unlink(m_tempName.constData());
    m_fd = -1;
}

QString PendingFile::folder() const {
    return QFileInfo(QFile::decodeName(m_targetName)).absolutePath();
}

bool PendingFile::makeDurable(QString& error) {
    if (m_fd < 0) {
        error = QStringLiteral("Cannot save %1: nothing was written").arg(m_path);
        return false;
    }
    if (m_durable) return true;
    if (::fsync(m_fd) != 0) {
        error = QStringLiteral("Cannot save %1: %2").arg(m_path, systemError(errno));
        discard();
        return false;
    }
    m_durable = true;
    return true;
}

bool PendingFile::commit(QString& error) {
    if (!makeDurable(error)) return false;
    ::close(std::exchange(m_fd, -1));
    const int renamed =
        m_replaceTarget ? ::rename(m_tempName.constData(), m_targetName.constData())
                        : renameWithoutReplacing(m_tempName.constData(), m_targetName.constData());
    if (renamed != 0) {
        error = QStringLiteral("Cannot save %1: %2").arg(m_path, systemError(errno));
        ::unlink(m_tempName.constData());
        return false;
    }
    return true;
}

PendingFile writeFilePending(const QString& path,
                             const std::function<bool(std::FILE* file, QString& reason)>& produce,
                             QString& error, const PendingFileOptions& options) {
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
    QString namePart = targetInfo.fileName();
    while (QFile::encodeName(namePart).size() > kLongestNamePart) {
        namePart.chop(
            namePart.size() > 1 && namePart.at(namePart.size() - 2).isHighSurrogate() ? 2 : 1);
    }
    QByteArray tempName =
        QFile::encodeName(targetInfo.absolutePath() + QStringLiteral("/.") + namePart) + ".XXXXXX" +
        kTemporarySuffix;
    const int fd = ::mkostemps(tempName.data(), int(sizeof kTemporarySuffix) - 1, O_CLOEXEC);
    if (fd < 0) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, systemError(errno));
        return pending;
    }
    // From here on the temporary file is the pending file's: every failure removes it.
    pending.m_path = path;
    pending.m_tempName = tempName;
    pending.m_targetName = targetName;
    pending.m_fd = fd;
    pending.m_replaceTarget = options.replaceTarget;
    struct stat existing {};
    const bool replacing = ::stat(targetName.constData(), &existing) == 0;
    struct stat model {};
    bool modelled = !options.permissionsFrom.isEmpty() &&
                    ::stat(QFile::encodeName(options.permissionsFrom).constData(), &model) == 0;
    if (!modelled && replacing) {
        model = existing;
        modelled = true;
    }
    if (modelled) {
        // Best effort: only a privileged process may hand the file to its former owner, and a
        // group only to one it belongs to. Before the mode, which a change of owner may clear.
        if (::fchown(fd, replacing ? existing.st_uid : uid_t(-1), model.st_gid) != 0) {
            [[maybe_unused]] const int grouped = ::fchown(fd, uid_t(-1), model.st_gid);
        }
    }
    ::fchmod(fd, modelled ? (model.st_mode & 07777) : defaultFileMode());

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
    if (ok && options.check) {
        QString reason;
        ok = options.check(QFile::decodeName(tempName), reason);
        if (!ok) error = QStringLiteral("Cannot save %1: %2").arg(path, reason);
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

bool isTemporaryFileName(const QString& fileName) {
    // "." + at least one character of the name + "." + six random characters + the suffix.
    const qsizetype least = 2 + 1 + 6 + qsizetype(sizeof kTemporarySuffix) - 1;
    return fileName.size() >= least && fileName.startsWith(QLatin1Char('.')) &&
           fileName.endsWith(QLatin1String(kTemporarySuffix));
}

int removeStaleTemporaryFiles(const QString& folder, const QDateTime& before) {
    int removed = 0;
    const QFileInfoList entries =
        QDir(folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo& entry : entries) {
        if (!isTemporaryFileName(entry.fileName())) continue;
        struct stat status {};
        const QByteArray name = QFile::encodeName(entry.absoluteFilePath());
        if (::lstat(name.constData(), &status) != 0 || !S_ISREG(status.st_mode)) continue;
        const QDateTime changed = QDateTime::fromSecsSinceEpoch(status.st_mtim.tv_sec)
                                      .addMSecs(status.st_mtim.tv_nsec / 1000000);
        if (changed >= before) continue;  // a writer working now
        if (::unlink(name.constData()) == 0) ++removed;
    }
    return removed;
}

bool writeFileAtomically(const QString& path,
                         const std::function<bool(std::FILE* file, QString& reason)>& produce,
                         QString& error, const PendingFileOptions& options) {
    PendingFile pending = writeFilePending(path, produce, error, options);
    return pending.isPending() && commitNow(pending, error);
}

bool writeBytesAtomically(const QString& path, const QByteArray& data, QString& error) {
    return writeFileAtomically(
        path,
        [&data](std::FILE* file, QString& reason) {
            if (std::fwrite(data.constData(), 1, size_t(data.size()), file) == size_t(data.size()))
                return true;
            reason = systemError(errno);
            return false;
        },
        error);
}

bool copyToNewFile(const QString& source, const QString& target, QString& error) {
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
        error, PendingFileOptions{source, {}, false});
}

}  // namespace vellora
