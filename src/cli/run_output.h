#pragma once

#include <QString>
#include <QTextStream>

#include "documents/pdf_documents_data.h"
#include "engine/run_parameters.h"

namespace vellora::cli {

// What a batch command says about each document as it ends and about the run at its end: a line
// per document on standard output (text, or with `json` the document's results record),
// warnings on standard error, and the record appended to the results file when there is one.
class RunOutput {
  public:
    RunOutput(const QString& command, bool json, const QString& resultsFile);

    // False, with the reason on standard error, when the results file could not take the record.
    bool document(const CPDFDocmentsData& record, const DocumentResult& result, double seconds);
    void totals(const RunResults& results);

  private:
    QString m_prefix;
    bool m_json;
    QString m_resultsFile;
    QTextStream m_out;
    QTextStream m_err;
};

}  // namespace vellora::cli
