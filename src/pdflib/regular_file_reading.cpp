#include "pdflib/regular_file_reading.h"

#include <QFile>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <cerrno>
#include <cstring>

namespace vellora {

bool readRegularFile(const QString& path, qint64 largest, QByteArray& bytes, QString& why) {
    // Opened without blocking, so that a FIFO with no writer cannot hold the thread; what it
    // is shows on the open descriptor, so nothing can be swapped in after the check.
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        why = QStringLiteral("not a regular file");
        return false;
    }
    if (status.st_size > largest) {
        ::close(fd);
        why = QStringLiteral("larger than %1 MB").arg(largest >> 20);
        return false;
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        why = file.errorString();
        return false;
    }
    // A file that grows meanwhile is still read no further than the bound.
    bytes.clear();
    bytes.reserve(status.st_size);
    char chunk[1 << 16];
    for (qint64 got; (got = file.read(chunk, sizeof chunk)) != 0;) {
        if (got < 0) {
            why = file.errorString();
            bytes.clear();
            return false;
        }
        if (bytes.size() + got > largest) {
            why = QStringLiteral("larger than %1 MB").arg(largest >> 20);
            bytes.clear();
            return false;
        }
        bytes.append(chunk, got);
    }
    return true;
}

}  // namespace vellora
