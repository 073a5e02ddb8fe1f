#pragma once

#include <qpdf/InputSource.hh>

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
    std::string const& getName() const override { return name_; }
    qpdf_offset_t tell() override { return position_; }
    void seek(qpdf_offset_t offset, int whence) override;
    void rewind() override { position_ = 0; }
    size_t read(char* buffer, size_t length) override;
    void unreadCh(char) override;

  private:
    size_t readAt(qpdf_offset_t offset, char* buffer, size_t length);

    std::string name_;
    int fd_ = -1;
    qpdf_offset_t size_ = 0;
    qpdf_offset_t position_ = 0;
    std::vector<char> window_;
    qpdf_offset_t windowStart_ = 0;
    size_t windowLength_ = 0;
};

}  // namespace vellora
