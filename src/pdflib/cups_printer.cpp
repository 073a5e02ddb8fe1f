#include "pdflib/cups_printer.h"

namespace vellora {

PrintJobResult printPdfFile(const QString&, const QString&, const PrintJobOptions&) {
    PrintJobResult result;
    result.error = QStringLiteral("Printing is not available yet");
    return result;
}

}  // namespace vellora
