#include "pdflib/file_bytes_copy.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <vector>

#include <unistd.h>

namespace vellora {

namespace {

QString systemReason(const char* what) {
    return QStringLiteral("%1: %2").arg(QLatin1String(what),
                                        QString::fromLocal8Bit(std::strerror(errno)));
}

}  // namespace

bool copyFileBytes(int fromFd, long long length, std::FILE* to, QString& reason) {
    // The stream's own idea of its position must follow what the kernel writes.
    if (std::fflush(to) != 0 || std::fseek(to, 0, SEEK_END) != 0) {
        reason = systemReason("write");
        return false;
    }
    const int toFd = ::fileno(to);
    loff_t from = 0;
    // The kernel copies (or shares the blocks, where the file system can) without a round trip
    // through this process; file systems that cannot fall back to reading and writing.
    while (from < length) {
        const ssize_t n =
            ::copy_file_range(fromFd, &from, toFd, nullptr, static_cast<size_t>(length - from), 0);
        if (n > 0) continue;
        if (n < 0 && errno == EINTR) continue;
        if (n == 0) {
            reason = QStringLiteral("the file became shorter while it was stamped");
            return false;
        }
        if (errno != EXDEV && errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP) {
            reason = systemReason("copy");
            return false;
        }
        break;
    }
    if (std::fseek(to, 0, SEEK_END) != 0) {
        reason = systemReason("write");
        return false;
    }
    std::vector<char> buffer(1 << 20);
    while (from < length) {
        const size_t want = static_cast<size_t>(
            std::min<long long>(static_cast<long long>(buffer.size()), length - from));
        const ssize_t n = ::pread(fromFd, buffer.data(), want, from);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            reason = n == 0 ? QStringLiteral("the file became shorter while it was stamped")
                            : systemReason("read");
            return false;
        }
        if (std::fwrite(buffer.data(), 1, static_cast<size_t>(n), to) != static_cast<size_t>(n)) {
            reason = systemReason("write");
            return false;
        }
        from += n;
    }
    return true;
}

}  // namespace vellora
