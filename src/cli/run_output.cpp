/*
 * Reports each finished document and the run's totals. For each document, `document` builds one
 * results record and writes it on standard output, as a JSON line or a text line. It writes
 * left-out watermarks and warnings on standard error and appends the record to the results file
 * when one was named. It returns false only when that append fails.
 */
#include "cli/run_output.h"

#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <cstdio>

#include "engine/run_results_file.h"

namespace vellora::cli {

namespace {

// Output and backup paths are made absolute, and an empty path stays empty so no current folder is
// filled in. The document path is copied as it is.
ResultRecord resultRecordOf(const CPDFDocmentsData& d, const DocumentResult& r, double seconds) {
    // Absolute, for scripts that read the results elsewhere.
    const auto absolute = [](const QString& path) {
        return path.isEmpty() ? path : QFileInfo(path).absoluteFilePath();
    };
    ResultRecord record;
    record.path = d.FilePath;
    record.output = absolute(r.outputPath);
    record.backup = absolute(r.backupPath);
    record.outcome = r.outcome;
    record.note = r.note;
    record.detail = r.detail;
    record.leftOut = r.leftOut;
    record.pages = r.pages;
    record.seconds = seconds;
    return record;
}

void printDocumentLine(QTextStream& out, const CPDFDocmentsData& d, const DocumentResult& r) {
    // A stopped document gets a fixed line with no note or output path.
    if (r.outcome == DocumentOutcome::Stopped) {
        out << d.FileName << ": stopped, left unchanged\n";
        return;
    }
    out << d.FileName << ": " << r.note;
    if (!r.outputPath.isEmpty()) out << " -> " << r.outputPath;
    // The detail is shown only for outcomes other than Succeeded.
    if (r.outcome != DocumentOutcome::Succeeded && !r.detail.isEmpty()) {
        out << " (" << r.detail << ")";
    }
    out << "\n";
}

}  // namespace

RunOutput::RunOutput(const QString& command, bool json, const QString& resultsFile)
    : m_prefix(QStringLiteral("vellora-cli ") + command + QStringLiteral(": ")),
      m_json(json),
      m_resultsFile(resultsFile),
      m_out(stdout),
      m_err(stderr) {}

bool RunOutput::document(const CPDFDocmentsData& d, const DocumentResult& r, double seconds) {
    const ResultRecord record = resultRecordOf(d, r, seconds);
    if (m_json) {
        m_out << resultLine(record);
    } else {
        printDocumentLine(m_out, d, r);
    }
    // Standard output is flushed before the warnings, so the document's line comes first when both
    // streams go to one terminal.
    m_out.flush();
    // The outcome stands, but what the document went without is said.
    for (const LeftOutWatermark& w : r.leftOut) {
        m_err << m_prefix << "warning: " << d.FileName << ": watermark \"" << w.name
              << "\" left out: " << w.reason << "\n";
    }
    for (const QString& warning : r.warnings) {
        m_err << m_prefix << "warning: " << d.FileName << ": " << warning << "\n";
    }
    QString error;
    // Without a results file, the record counts as recorded and nothing is appended.
    const bool recorded =
        m_resultsFile.isEmpty() || appendLineLocked(m_resultsFile, resultLine(record), error);
    if (!recorded) {
        m_err << m_prefix << error << "; the result of " << d.FilePath
              << " is not recorded, so the run stops\n";
    }
    m_err.flush();
    return recorded;
}

void RunOutput::totals(const RunResults& results) {
    if (m_json) {
        // JSON totals are written as one compact line, with "stopped" carrying results.cancelled.
        const QJsonObject totals{{QStringLiteral("succeeded"), results.succeeded},
                                 {QStringLiteral("failed"), results.failed},
                                 {QStringLiteral("duplicates"), results.duplicates},
                                 {QStringLiteral("nothing_to_remove"), results.nothingToRemove},
                                 {QStringLiteral("stopped"), results.cancelled}};
        m_out << QJsonDocument(QJsonObject{{QStringLiteral("totals"), totals}})
                     .toJson(QJsonDocument::Compact)
              << "\n";
    } else {
        m_out << results.succeeded << " succeeded, " << results.failed << " failed";
        if (results.nothingToRemove > 0) {
            m_out << ", " << results.nothingToRemove << " with nothing to remove";
        }
        if (results.duplicates > 0) {
            m_out << ", " << results.duplicates
                  << (results.duplicates == 1 ? " duplicate skipped" : " duplicates skipped");
        }
        // The text form mentions stopping only when the run was cancelled.
        if (results.cancelled) m_out << ", stopped by the user";
        m_out << "\n";
    }
    m_out.flush();
}

}  // namespace vellora::cli
