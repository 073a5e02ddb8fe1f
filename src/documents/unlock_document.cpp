/*
 * Checks a candidate password by analysing the listed file with it, and updates that document's
 * record only when the analysis succeeds.
 */
#include "documents/unlock_document.h"

#include "documents/document_cell_texts.h"
#include "pdflib/file_analysis.h"

namespace vellora {

bool UnlockDocument(CPDFDocmentsList& documents, int index, const QString& password) {
    if (index < 0 || index >= documents.size()) return false;
    const PdfFileAnalysis analysis = analysePdfFile(documents[index].FilePath, password);
    // Any analysis error, a wrong password included, returns before the record is touched.
    if (analysis.error != PdfError::None) return false;
    CPDFDocmentsData& record = documents[index];
    record.FilePassword = password;
    record.FileIsLock = 1;
    record.FilePageCount = analysis.pageCount;
    if (analysis.isSigned && record.FileNote.isEmpty()) record.FileNote = kSignedDocumentNote;
    return true;
}

}  // namespace vellora
