/*
 * Opens a PDF just far enough to report its page count and whether it holds a signed signature
 * field. The cheap /Count from declaredPageCount is tried first, and the page tree is walked only
 * when that gives 0. Any std::exception thrown while counting or checking signatures becomes a
 * Failed result carrying damagedFileReason's text.
 */
#include "pdflib/file_analysis.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>

#include <exception>

#include "pdflib/declared_page_count.h"
#include "pdflib/pdf_opening.h"
#include "pdflib/signature_fields.h"

namespace vellora {

namespace {

PdfFileAnalysis failure(PdfError error, const QString& text) {
    PdfFileAnalysis result;
    result.error = error;
    result.errorText = text;
    return result;
}

}  // namespace

PdfFileAnalysis analysePdfFile(const QString& path, const QString& password) {
    const OpenedPdf opened = openPdfFile(path, password);
    // An opening failure, a password one included, is passed on with its own error and text.
    if (!opened.pdf) return failure(opened.error, opened.errorText);
    try {
        int pageCount = declaredPageCount(*opened.pdf);
        if (pageCount == 0) {
            // Walking the page tree reaches only its nodes, not the page contents.
            pageCount = static_cast<int>(QPDFPageDocumentHelper(*opened.pdf).getAllPages().size());
        }
        // A document still showing no pages after the tree walk is reported as a failure, not as a
        // count of 0.
        if (pageCount == 0) {
            return failure(PdfError::Failed, QStringLiteral("The document has no pages"));
        }
        PdfFileAnalysis result;
        result.pageCount = pageCount;
        result.isSigned = hasSignedSignatureField(*opened.pdf);
        return result;
    } catch (const std::exception& error) {
        return failure(PdfError::Failed, damagedFileReason(error));
    }
}

}  // namespace vellora
