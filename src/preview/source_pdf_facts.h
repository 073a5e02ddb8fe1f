#pragma once

#include <QSizeF>
#include <QString>

namespace vellora {

class PdfLibrary;

// What the PDF editor shows of a chosen source PDF, read without loading more of it than page 1.
struct SourcePdfFacts {
    int errorCode = 0;     // 0 readable, 404 a password is needed or the given one is wrong, 1 not
    QString errorText;     // why not (never holds the password)
    int pageCount = 0;     // as the file's page tree declares it
    QSizeF firstPageSize;  // in points, as shown (rotation applied)
};

SourcePdfFacts examineSourcePdf(PdfLibrary& library, const QString& path, const QString& password);

}  // namespace vellora
