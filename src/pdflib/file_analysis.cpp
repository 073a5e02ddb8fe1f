#include "pdflib/file_analysis.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>
#include <limits>

namespace vellora {

namespace {

PdfFileAnalysis failure(int code, const QString& text) {
    PdfFileAnalysis result;
    result.errorCode = code;
    result.errorText = text;
    return result;
}

}  // namespace

// Whoever loads the whole document later walks the tree anyway and goes by what it finds there.
int declaredPageCount(QPDF& pdf) {
    QPDFObjectHandle pages = pdf.getRoot().getKey("/Pages");
    if (!pages.isDictionary() || !pages.getKey("/Kids").isArray()) return 0;
    QPDFObjectHandle count = pages.getKey("/Count");
    if (!count.isInteger()) return 0;
    // Every page is an object of its own, so a count of at least the trailer's /Size (one more
    // than the highest object number) is a lie.
    QPDFObjectHandle size = pdf.getTrailer().getKey("/Size");
    const long long value = count.getIntValue();
    if (!size.isInteger() || value < 1 || value >= size.getIntValue() ||
        value > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(value);
}

PdfFileAnalysis analysePdfFile(const QString& path, const QString& password) {
    const OpenedPdf opened = openPdfFile(path, password);
    if (!opened.pdf) return failure(opened.errorCode, opened.errorText);
    try {
        int pageCount = declaredPageCount(*opened.pdf);
        if (pageCount == 0) {
            // Walking the page tree reaches only its nodes, not the page contents.
            pageCount = static_cast<int>(QPDFPageDocumentHelper(*opened.pdf).getAllPages().size());
        }
        if (pageCount == 0) {
            return failure(kUnreadableFileError, QStringLiteral("The document has no pages"));
        }
        PdfFileAnalysis result;
        result.pageCount = pageCount;
        return result;
    } catch (const std::exception& error) {
        return failure(kUnreadableFileError, QStringLiteral("Damaged or not a PDF file: %1")
                                                 .arg(QString::fromLocal8Bit(error.what())));
    }
}

}  // namespace vellora
