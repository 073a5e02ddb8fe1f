/*
 * Linux probes a hot folder uses to judge arriving files: a lease test for writers, the file
 * system type for whether change notifications can be relied on, and free space where output goes.
 */
#include "hotdirs/file_arrival.h"

#include <QFile>

#include <fcntl.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace vellora {

std::optional<bool> isOpenForWriting(const QString& path) {
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return std::nullopt;
    std::optional<bool> writing;
    // A read lease is refused with EAGAIN while any writer has the file open. Any other failure,
    // such as a file system without leases, leaves the answer unknown. O_NONBLOCK keeps the open
    // from waiting on another process's lease.
    if (::fcntl(fd, F_SETLEASE, F_RDLCK) == 0) {
        writing = false;
        ::fcntl(fd, F_SETLEASE, F_UNLCK);
    } else if (errno == EAGAIN) {
        writing = true;
    }
    ::close(fd);
    return writing;
}

bool needsPolling(const QString& folder) {
    struct statfs fs {};
    // A folder whose file system type cannot be read is polled.
    if (::statfs(QFile::encodeName(folder).constData(), &fs) != 0) return true;
    switch (static_cast<unsigned long>(fs.f_type)) {
        case 0x6969UL:      // NFS
        case 0x517BUL:      // SMB
        case 0xFE534D42UL:  // SMB2
        case 0xFF534D42UL:  // CIFS
        case 0x65735546UL:  // FUSE
        case 0x01021997UL:  // 9P
        case 0x73757245UL:  // Coda
        case 0x5346414FUL:  // AFS
            return true;
        default:
            return false;
    }
}

qint64 freeBytes(const QString& folder) {
    struct statvfs fs {};
    if (::statvfs(QFile::encodeName(folder).constData(), &fs) != 0) return -1;
    // Blocks available to unprivileged users times the fragment size: 1000 blocks of 4096 bytes
    // give 4096000.
    return qint64(fs.f_bavail) * qint64(fs.f_frsize);
}

}  // namespace vellora
