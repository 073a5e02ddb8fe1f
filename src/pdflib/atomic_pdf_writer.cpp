#include "atomic_pdf_writer.h"

#include <QByteArray>
#include <QFile>
#include <QFileInfo>

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <system_error>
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

// Passes the output on to the file and starts writing it back to the disk every few megabytes, so
// that a large file is mostly on its way while the rest is still being made, and the fsync before
// the rename waits for little more than the last part.
class EarlyWriteback final : public Pipeline {
  public:
    explicit EarlyWriteback(FILE* file) : Pipeline("early writeback", nullptr), file_(file) {}

    void write(unsigned char const* data, size_t length) override {
        // A failed write or flush stays in the stream's error flag for the check after writing;
        // the throw only ends the writing early, and never while the writer is unwinding.
        if (std::fwrite(data, 1, length, file_) != length) {
            if (std::uncaught_exceptions() > 0) return;
            throw std::system_error(errno, std::generic_category());
        }
        written_ += length;
        if (written_ - started_ < kChunk || std::fflush(file_) != 0) return;
        // Only a hint: where it is not supported, the fsync does all the work as before.
        ::sync_file_range(::fileno(file_), static_cast<off64_t>(started_),
                          static_cast<off64_t>(written_ - started_), SYNC_FILE_RANGE_WRITE);
        started_ = written_;
    }
    void finish() override {}

  private:
    static constexpr size_t kChunk = 4 << 20;

    FILE* file_;
    size_t written_ = 0;
    size_t started_ = 0;
};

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

PendingFile writePdfPending(QPDF& pdf, const QString& path,
                            const std::function<void(QPDFWriter&)>& configure, QString& error) {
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
    FILE* file = streamFd >= 0 ? ::fdopen(streamFd, "wb") : nullptr;
    if (file == nullptr) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, systemError(errno));
        if (streamFd >= 0) ::close(streamFd);
        pending.discard();
        return pending;
    }
    bool ok = true;
    try {
        EarlyWriteback output(file);
        QPDFWriter writer(pdf);
        writer.setOutputPipeline(&output);
        configure(writer);
        writer.write();
    } catch (const std::exception& e) {
        error = QStringLiteral("Cannot save %1: %2").arg(path, QString::fromLocal8Bit(e.what()));
        ok = false;
    }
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

}  // namespace vellora
