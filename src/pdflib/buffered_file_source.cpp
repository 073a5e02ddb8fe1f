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
    : name_(fileName), window_(kWindow) {
    // Without blocking: a FIFO put in the file's place must not hang the reader in open().
    fd_ = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd_ < 0) throw systemError(name_, "open");
    struct stat info {};
    if (::fstat(fd_, &info) != 0) {
        const auto error = systemError(name_, "stat");
        ::close(fd_);
        throw error;
    }
    if (!S_ISREG(info.st_mode)) {
        ::close(fd_);
        throw std::runtime_error(name_ + ": not a regular file");
    }
    size_ = info.st_size;
}

BufferedFileSource::~BufferedFileSource() {
    if (fd_ >= 0) ::close(fd_);
}

void BufferedFileSource::seek(qpdf_offset_t offset, int whence) {
    qpdf_offset_t target = offset;
    if (whence == SEEK_CUR) target += position_;
    if (whence == SEEK_END) target += size_;
    if (target < 0) throw std::runtime_error(name_ + ": seek before the start of the file");
    position_ = target;
}

void BufferedFileSource::unreadCh(char) {
    if (position_ > 0) --position_;
}

size_t BufferedFileSource::readAt(qpdf_offset_t offset, char* buffer, size_t length) {
    size_t done = 0;
    while (done < length) {
        const ssize_t n =
            ::pread(fd_, buffer + done, length - done, offset + static_cast<qpdf_offset_t>(done));
        if (n < 0) {
            if (errno == EINTR) continue;
            throw systemError(name_, "read");
        }
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return done;
}

size_t BufferedFileSource::read(char* buffer, size_t length) {
    last_offset = position_;
    size_t done = 0;
    while (done < length) {
        const qpdf_offset_t at = position_;
        if (at >= windowStart_ && at < windowStart_ + static_cast<qpdf_offset_t>(windowLength_)) {
            const size_t offset = static_cast<size_t>(at - windowStart_);
            const size_t n = std::min(length - done, windowLength_ - offset);
            std::memcpy(buffer + done, window_.data() + offset, n);
            done += n;
            position_ += static_cast<qpdf_offset_t>(n);
            continue;
        }
        if (length - done >= kWindow) {
            // Large reads (stream data) go straight to the caller.
            const size_t n = readAt(at, buffer + done, length - done);
            done += n;
            position_ += static_cast<qpdf_offset_t>(n);
            break;
        }
        windowStart_ = at;
        windowLength_ = readAt(at, window_.data(), kWindow);
        if (windowLength_ == 0) break;
    }
    return done;
}

qpdf_offset_t BufferedFileSource::findAndSkipNextEOL() {
    char buffer[4096];
    while (true) {
        const qpdf_offset_t start = position_;
        const size_t n = read(buffer, sizeof buffer);
        if (n == 0) return position_;
        const char* end = buffer + n;
        const char* eol = std::find_if(static_cast<const char*>(buffer), end,
                                       [](char c) { return c == '\r' || c == '\n'; });
        if (eol == end) continue;
        const qpdf_offset_t result = start + (eol - buffer);
        // Skip the whole run of end-of-line characters.
        position_ = result + 1;
        char c = 0;
        while (read(&c, 1) == 1) {
            if (c != '\r' && c != '\n') {
                --position_;
                break;
            }
        }
        return result;
    }
}

}  // namespace vellora
