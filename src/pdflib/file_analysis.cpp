#include "pdflib/file_analysis.h"

namespace vellora {

PdfFileAnalysis analysePdfFile(const QString&, const QString&) {
    PdfFileAnalysis result;
    result.errorCode = 1;
    result.errorText = QStringLiteral("Analysis is not available yet");
    return result;
}

}  // namespace vellora
