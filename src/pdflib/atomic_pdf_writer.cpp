#include "atomic_pdf_writer.h"

#include "atomic_file.h"

#include <qpdf/Pipeline.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <system_error>

#include <fcntl.h>

namespace vellora {

namespace {

// Passes the output on to the file and starts writing it back to the disk every few megabytes, so
// that a large file is mostly on its way while the rest is still being made, and the fsync before
// the rename waits for little more than the last part.
class EarlyWriteback final : public Pipeline {
  public:
    explicit EarlyWriteback(FILE* file) : Pipeline("early writeback", nullptr), m_file(file) {}

    void write(unsigned char const* data, size_t length) override {
        // A failed write or flush stays in the stream's error flag for the check after writing;
        // the throw only ends the writing early, and never while the writer is unwinding.
        if (std::fwrite(data, 1, length, m_file) != length) {
            if (std::uncaught_exceptions() > 0) return;
            throw std::system_error(errno, std::generic_category());
        }
        m_written += length;
        if (m_written - m_started < kChunk || std::fflush(m_file) != 0) return;
        // Only a hint: where it is not supported, the fsync does all the work as before.
        ::sync_file_range(::fileno(m_file), static_cast<off64_t>(m_started),
                          static_cast<off64_t>(m_written - m_started), SYNC_FILE_RANGE_WRITE);
        m_started = m_written;
    }
    void finish() override {}

  private:
    static constexpr size_t kChunk = 4 << 20;

    FILE* m_file;
    size_t m_written = 0;
    size_t m_started = 0;
};

}  // namespace

PendingFile writePdfPending(QPDF& pdf, const QString& path,
                            const std::function<void(QPDFWriter&)>& configure, QString& error,
                            const PendingFileOptions& options) {
    return writeFilePending(
        path,
        [&](std::FILE* file, QString& reason) {
            try {
                EarlyWriteback output(file);
                QPDFWriter writer(pdf);
                writer.setOutputPipeline(&output);
                configure(writer);
                writer.write();
                return true;
            } catch (const std::exception& e) {
                reason = QString::fromLocal8Bit(e.what());
                return false;
            }
        },
        error, options);
}

}  // namespace vellora
