#include "atomic_pdf_writer.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>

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

bool writePdfAtomically(QPDF& pdf, const QString& path,
                        const std::function<void(QPDFWriter&)>& configure, QString& error) {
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

    FILE* file = ::fdopen(fd, "wb");
    if (file == nullptr) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, systemError(errno));
        ::close(fd);
        ::unlink(tempName.constData());
        return false;
    }
    bool ok = true;
    try {
        QPDFWriter writer(pdf);
        writer.setOutputFile(tempName.constData(), file, false);
        configure(writer);
        writer.write();
    } catch (const std::exception& e) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, QString::fromLocal8Bit(e.what()));
        ok = false;
    }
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

}  // namespace vellora
