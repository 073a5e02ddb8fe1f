/*
 * Sends a PDF file to a CUPS printer as a job in four steps: look up the destination (the default
 * one for an empty name), build the job options from the destination's saved ones with copies and
 * collation on top, create the job, then stream the file into it in 64 KiB pieces. Every failure
 * after the job exists cancels it, and the result carries the job id with the error, so a caller
 * can tell a created job from none. DestPtr and JobOptions own the CUPS allocations, so each
 * return path frees them.
 */
#include "pdflib/cups_printer.h"

#include <QFile>
#include <QFileInfo>

#include <cups/cups.h>

#include <memory>

namespace vellora {

namespace {

struct DestDeleter {
    // cupsGetNamedDest returns a single destination, so it is freed as an array of one.
    void operator()(cups_dest_t* dest) const { cupsFreeDests(1, dest); }
};
using DestPtr = std::unique_ptr<cups_dest_t, DestDeleter>;

// The job options CUPS takes: those saved for the destination (lpoptions), then ours on top.
class JobOptions {
  public:
    // The saved options are copied first, so that set() afterwards replaces any of them that has
    // the same name.
    explicit JobOptions(const cups_dest_t& dest) {
        for (int i = 0; i < dest.num_options; ++i)
            m_count =
                cupsAddOption(dest.options[i].name, dest.options[i].value, m_count, &m_options);
    }
    ~JobOptions() { cupsFreeOptions(m_count, m_options); }
    JobOptions(const JobOptions&) = delete;
    JobOptions& operator=(const JobOptions&) = delete;

    void set(const char* name, const QByteArray& value) {
        m_count = cupsAddOption(name, value.constData(), m_count, &m_options);
    }
    int count() const { return m_count; }
    cups_option_t* options() const { return m_options; }

  private:
    int m_count = 0;
    cups_option_t* m_options = nullptr;
};

QString cupsError() {
    return QString::fromUtf8(cupsLastErrorString());
}

PrintJobResult failed(const QString& error, int jobId = 0) {
    PrintJobResult result;
    result.error = error;
    result.jobId = jobId;
    return result;
}

}  // namespace

PrintJobResult printPdfFile(const QString& printer, const QString& pdfPath,
                            const PrintJobOptions& options) {
    QFile file(pdfPath);
    if (!QFileInfo(pdfPath).isFile() || !file.open(QIODevice::ReadOnly)) {
        return failed(QStringLiteral("Cannot read %1").arg(pdfPath));
    }

    const QByteArray printerName = printer.toUtf8();
    DestPtr dest(cupsGetNamedDest(CUPS_HTTP_DEFAULT,
                                  printer.isEmpty() ? nullptr : printerName.constData(), nullptr));
    if (!dest) {
        return failed(
            printer.isEmpty()
                ? QStringLiteral("No default printer is set")
                : QStringLiteral("Printer \"%1\" is not available: %2").arg(printer, cupsError()));
    }

    JobOptions jobOptions(*dest);
    // At least one copy is asked for: 0 or -2 become 1.
    jobOptions.set("copies", QByteArray::number(qMax(1, options.copies)));
    jobOptions.set("multiple-document-handling", options.collate
                                                     ? "separate-documents-collated-copies"
                                                     : "separate-documents-uncollated-copies");

    const QByteArray title = options.title.toUtf8();
    const int jobId = cupsCreateJob(CUPS_HTTP_DEFAULT, dest->name, title.constData(),
                                    jobOptions.count(), jobOptions.options());
    // Nothing exists on the server yet, so the failure carries job id 0.
    if (jobId <= 0) return failed(cupsError());

    const QByteArray documentName = QFileInfo(pdfPath).fileName().toUtf8();
    // The final 1 marks this as the job's last document, so the job is complete once it is
    // finished.
    if (cupsStartDocument(CUPS_HTTP_DEFAULT, dest->name, jobId, documentName.constData(),
                          CUPS_FORMAT_PDF, 1) != HTTP_STATUS_CONTINUE) {
        const QString error = cupsError();
        cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, jobId, 0);
        return failed(error, jobId);
    }
    QByteArray chunk;
    bool written = true;
    // Stops at the first chunk CUPS does not accept, or when read returns an empty array at end of
    // file or on a read error, which the next line tells apart.
    while (written && !(chunk = file.read(64 * 1024)).isEmpty()) {
        written = cupsWriteRequestData(CUPS_HTTP_DEFAULT, chunk.constData(),
                                       static_cast<size_t>(chunk.size())) == HTTP_STATUS_CONTINUE;
    }
    if (file.error() != QFileDevice::NoError) written = false;
    // A read error takes precedence as the message; the CUPS error string is taken before
    // cupsFinishDocument can change it.
    const QString writeError = written                                ? QString()
                               : file.error() != QFileDevice::NoError ? file.errorString()
                                                                      : cupsError();
    // Finishing also ends the request when writing failed; the job is then cancelled.
    const ipp_status_t finished = cupsFinishDocument(CUPS_HTTP_DEFAULT, dest->name);
    // Statuses up to IPP_STATUS_OK_CONFLICTING are successes; anything above, or a failed write,
    // cancels the job and returns its id with the error.
    if (!written || finished > IPP_STATUS_OK_CONFLICTING) {
        const QString error = written ? cupsError() : writeError;
        cupsCancelJob2(CUPS_HTTP_DEFAULT, dest->name, jobId, 0);
        return failed(error, jobId);
    }

    PrintJobResult result;
    result.ok = true;
    result.jobId = jobId;
    return result;
}

}  // namespace vellora
