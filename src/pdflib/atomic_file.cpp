#include "atomic_file.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <cstring>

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

bool writeFileAtomically(const QString& path,
                         const std::function<bool(std::FILE* file, QString& reason)>& produce,
                         QString& error) {
    QFileInfo info(path);
    QString target = info.absoluteFilePath();
    if (info.isSymLink()) {
        const QString resolved = info.symLinkTarget();
        if (!resolved.isEmpty()) target = resolved;
    }
    const QFileInfo targetInfo(target);
    if (targetInfo.isDir()) {
        error = QStringLiteral("Cannot save %1: it is a folder").arg(path);
        return false;
    }
    const QByteArray targetName = QFile::encodeName(target);
    QByteArray tempName = QFile::encodeName(targetInfo.absolutePath() + QStringLiteral("/.") +
                                            targetInfo.fileName() + QStringLiteral(".XXXXXX"));
    const int fd = ::mkstemp(tempName.data());
    if (fd < 0) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, systemError(errno));
        return false;
    }
    struct stat existing {};
    const bool replacing = ::stat(targetName.constData(), &existing) == 0;
    ::fchmod(fd, replacing ? (existing.st_mode & 07777) : defaultFileMode());
    if (replacing) {
        // Best effort: only a privileged process may hand the file to its former owner.
        [[maybe_unused]] const int owned = ::fchown(fd, existing.st_uid, existing.st_gid);
    }

    std::FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, systemError(errno));
        ::close(fd);
        ::unlink(tempName.constData());
        return false;
    }
    QString reason;
    bool ok = produce(file, reason);
    if (!ok) error = QStringLiteral("Cannot save %1: %2").arg(path, reason);
    // stdio may swallow a failed write (a full disk) into the stream's error flag.
    if (ok && (std::fflush(file) != 0 || std::ferror(file) != 0 || ::fsync(fd) != 0)) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, systemError(errno));
        ok = false;
    }
    if (std::fclose(file) != 0 && ok) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, systemError(errno));
        ok = false;
    }
    if (ok && ::rename(tempName.constData(), targetName.constData()) != 0) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, systemError(errno));
        ok = false;
    }
    if (!ok) {
        ::unlink(tempName.constData());
        return false;
    }
    // The rename itself reaches the disk with the folder's entry.
    const int folder = ::open(QFile::encodeName(targetInfo.absolutePath()).constData(),
                              O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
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
