/*
 * Serves qpdf's reads of a PDF from a 64 KiB window filled with pread, so the many seeks qpdf
 * makes only move m_position. seek, tell, rewind and unreadCh touch the position alone; read
 * copies from the window, refills it at the position when needed, and hands requests of a window
 * or more straight to readAt. findAndSkipNextEOL reads through read and so shares the window.
 * sameFile gives a second reader a duplicated descriptor with its own window and position.
 */
#include "buffered_file_source.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vellora {

namespace {
constexpr size_t kWindow = 64 * 1024;

std::runtime_error systemError(const std::string& name, const char* what) {
    return std::runtime_error(name + ": " + what + ": " + std::strerror(errno));
}
}  // namespace

BufferedFileSource::BufferedFileSource(const std::string& fileName)
    : m_name(fileName), m_window(kWindow) {
    // Without blocking: a FIFO put in the file's place must not hang the reader in open().
    m_fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (m_fd < 0) throw systemError(m_name, "open");
    struct stat info {};
    if (::fstat(m_fd, &info) != 0) {
        // Built before close, which could change the errno it reports.
        const auto error = systemError(m_name, "stat");
        ::close(m_fd);
        throw error;
    }
    // FIFOs, directories and devices are refused: only a regular file has the fixed size that
    // SEEK_END counts from.
    if (!S_ISREG(info.st_mode)) {
        ::close(m_fd);
        throw std::runtime_error(m_name + ": not a regular file");
    }
    m_size = info.st_size;
}

BufferedFileSource::BufferedFileSource(const std::string& name, int fd, qpdf_offset_t size)
    : m_name(name), m_fd(fd), m_size(size), m_window(kWindow) {}

std::shared_ptr<BufferedFileSource> BufferedFileSource::sameFile() const {
    const int fd = ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0);
    if (fd < 0) throw systemError(m_name, "dup");
    return std::shared_ptr<BufferedFileSource>(new BufferedFileSource(m_name, fd, m_size));
}

BufferedFileSource::~BufferedFileSource() {
    if (m_fd >= 0) ::close(m_fd);
}

void BufferedFileSource::seek(qpdf_offset_t offset, int whence) {
    qpdf_offset_t target = offset;
    if (whence == SEEK_CUR) target += m_position;
    if (whence == SEEK_END) target += m_size;
    // A target before 0 throws and leaves the position as it was; one past the end is kept, and
    // reads there return 0 bytes. Example: size 1000, seek(-10, SEEK_END) gives 990.
    if (target < 0) throw std::runtime_error(m_name + ": seek before the start of the file");
    m_position = target;
}

void BufferedFileSource::unreadCh(char) {
    if (m_position > 0) --m_position;
}

// pread may return fewer bytes than asked, so it loops; EINTR retries, and 0 ends the loop at end
// of file.
size_t BufferedFileSource::readAt(qpdf_offset_t offset, char* buffer, size_t length) {
    size_t done = 0;
    while (done < length) {
        const ssize_t n =
            ::pread(m_fd, buffer + done, length - done, offset + static_cast<qpdf_offset_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw systemError(m_name, "read");
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

size_t BufferedFileSource::read(char* buffer, size_t length) {
    last_offset = m_position;
    size_t done = 0;
    while (done < length) {
        const qpdf_offset_t at = m_position;
        if (at >= m_windowStart &&
            at < m_windowStart + static_cast<qpdf_offset_t>(m_windowLength)) {
            const size_t offset = static_cast<size_t>(at - m_windowStart);
            const size_t n = std::min(length - done, m_windowLength - offset);
            std::memcpy(buffer + done, m_window.data() + offset, n);
            done += n;
            m_position += static_cast<qpdf_offset_t>(n);
            continue;
        }
        // Example: of a 100 KiB request, 10 KiB came from the window; the remaining 90 KiB go
        // directly into the buffer, and a short count there means end of file.
        if (length - done >= kWindow) {
            // Large reads (stream data) go straight to the caller.
            const size_t n = readAt(at, buffer + done, length - done);
            done += n;
            m_position += static_cast<qpdf_offset_t>(n);
            break;
        }
        // The window restarts at the position; an empty refill means end of file.
        m_windowStart = at;
        m_windowLength = readAt(at, m_window.data(), kWindow);
        if (m_windowLength == 0) break;
    }
    return done;
}

// Returns the offset of the first CR or LF from the position and leaves the position after the run
// of CR and LF there; at end of file it returns the end position.
qpdf_offset_t BufferedFileSource::findAndSkipNextEOL() {
    char buffer[4096];
    while (true) {
        const qpdf_offset_t start = m_position;
        const size_t n = read(buffer, sizeof buffer);
        if (n == 0) return m_position;
        const char* end = buffer + n;
        const char* eol = std::find_if(static_cast<const char*>(buffer), end,
                                       [](char c) { return c == '\r' || c == '\n'; });
        if (eol == end) continue;
        const qpdf_offset_t result = start + (eol - buffer);
        // Skip the whole run of end-of-line characters.
        m_position = result + 1;
        char c = 0;
        while (read(&c, 1) == 1) {
            if (c != '\r' && c != '\n') {
                // Gives back the byte that ended the run.
                --m_position;
                break;
            }
        }
        return result;
    }
}

}  // namespace vellora
