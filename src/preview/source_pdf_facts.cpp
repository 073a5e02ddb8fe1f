/*
 * Loads only page 1 of the source PDF with the password and reads its declared page count and
 * first-page size, or the library's error code and text when loading fails.
 */
#include "preview/source_pdf_facts.h"

#include "pdflib/pdf_library.h"

namespace vellora {

SourcePdfFacts examineSourcePdf(PdfLibrary& library, const QString& path, const QString& password) {
    SourcePdfFacts facts;
    library.SetAdvancePassword(password);
    if (library.LoadPageFromFile(path, 1) != 1) {
        facts.error = pdfErrorFromCode(library.LastErrorCode());
        facts.errorText = library.LastErrorText();
        return facts;
    }
    facts.pageCount = library.SourcePageCount();
    facts.firstPageSize = QSizeF(library.PageWidth(), library.PageHeight());
    // Drops the loaded document again once its facts are read.
    library.RemoveDocument(library.SelectedDocument());
    return facts;
}

}  // namespace vellora
