#include "pdf_printer.h"

#include "cups_printer.h"
#include "pdf_document.h"

#include <QDir>
#include <QTemporaryDir>

namespace vellora {

void PdfPrinter::setTitle(const QString& title) {
    m_title = title.isEmpty() ? QStringLiteral("PDF-Printing") : title;
}

bool PdfPrinter::print(PdfDocument& doc, const QString& printer, int first, int last,
                       QString& error) const {
    if (first < 1 || last < first || last > doc.pageCount()) {
        error = QStringLiteral("Page range %1 to %2 is not in the document (%3 pages)")
                    .arg(first)
                    .arg(last)
                    .arg(doc.pageCount());
        return false;
    }
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/vellora-print-XXXXXX"));
    if (!folder.isValid()) {
        error = QStringLiteral("Cannot make a temporary folder for printing");
        return false;
    }
    const QString path = folder.filePath(QStringLiteral("print.pdf"));
    // The whole of an unprotected document is printed from the file a save makes (appended to
    // the original where it can be: no page is copied); a range, a protected document (the
    // printer cannot ask for its password) or one whose save is refused (signed, and it would
    // have to be rewritten) from a new document of copies of its pages.
    QString wholeError;
    const bool whole =
        first == 1 && last == doc.pageCount() && !doc.wasEncrypted() && doc.save(path, wholeError);
    if (!whole) {
        doc.finishResources();
        std::unique_ptr<PdfDocument> pages = PdfDocument::empty();
        for (int n = first; n <= last; ++n) pages->appendCopyOf(doc, n);
        if (!pages->save(path, error)) return false;
    }
    PrintJobOptions options;
    options.title = m_title;
    const PrintJobResult result = printPdfFile(printer, path, options);
    if (!result.ok) {
        error = result.error;
        return false;
    }
    return true;
}

}  // namespace vellora
