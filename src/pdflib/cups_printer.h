#pragma once

#include <QString>

namespace vellora {

struct PrintJobOptions {
    QString title = QStringLiteral("PDF-Printing");
    int copies = 1;
    bool collate = true;
};

struct PrintJobResult {
    bool ok = false;
    int jobId = 0;
    QString error;
};

// Sends a PDF file to a CUPS destination (name as lpstat lists it; empty = the default
// destination) as application/pdf. The scheduler is the one CUPS_SERVER (or the client
// configuration) names.
PrintJobResult printPdfFile(const QString& printer, const QString& pdfPath,
                            const PrintJobOptions& options);

}  // namespace vellora
