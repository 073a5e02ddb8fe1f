#pragma once

#include <QSizeF>
#include <QString>

#include "pdflib/pdf_error.h"

namespace vellora {

class PdfLibrary;

// What the PDF editor shows of a chosen source PDF, read without loading more of it than page 1.
struct SourcePdfFacts {
    PdfError error = PdfError::None;
    QString errorText;     // why not (never holds the password)
    int pageCount = 0;     // as the file's page tree declares it
    QSizeF firstPageSize;  // in points, as shown (rotation applied)
};

SourcePdfFacts examineSourcePdf(PdfLibrary& library, const QString& path, const QString& password);

}  // namespace vellora
