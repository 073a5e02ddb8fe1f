#pragma once

#include <qpdf/InputSource.hh>

#include <memory>
#include <string>
#include <vector>

namespace vellora {

// A PDF file read through its own window buffer with pread: qpdf seeks for every object it
// loads, and a stdio stream turns each of those seeks into a system call.
class BufferedFileSource : public InputSource {
  public:
    // Throws std::runtime_error when the file cannot be opened.
    explicit BufferedFileSource(const std::string& fileName);
    ~BufferedFileSource() override;
    BufferedFileSource(const BufferedFileSource&) = delete;
    BufferedFileSource& operator=(const BufferedFileSource&) = delete;

    qpdf_offset_t findAndSkipNextEOL() override;
    std::string const& getName() const override { return m_name; }
    qpdf_offset_t tell() override { return m_position; }
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override { m_position = 0; }
    size_t read(char* buffer, size_t length) override;
    void unreadCh(char) override;

    // The file's size when it was opened, and its descriptor, open as long as this source is.
    qpdf_offset_t fileSize() const { return m_size; }
    int fileDescriptor() const { return m_fd; }
    // Another reader of the same open file, with a window and position of its own.
    std::shared_ptr<BufferedFileSource> sameFile() const;
    // Reads without moving the position qpdf reads at; fewer bytes only at the end of the file.
    size_t readAt(qpdf_offset_t offset, char* buffer, size_t length);

  private:
    BufferedFileSource(const std::string& name, int fd, qpdf_offset_t size);

    std::string m_name;
    int m_fd = -1;
    qpdf_offset_t m_size = 0;
    qpdf_offset_t m_position = 0;
    std::vector<char> m_window;
    qpdf_offset_t m_windowStart = 0;
    size_t m_windowLength = 0;
};

}  // namespace vellora
