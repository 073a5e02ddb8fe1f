#include "documents/unlock_document.h"

#include "pdflib/file_analysis.h"

namespace vellora {

bool UnlockDocument(CPDFDocmentsList& documents, int index, const QString& password) {
    if (index < 0 || index >= documents.size()) return false;
    const PdfFileAnalysis analysis = analysePdfFile(documents[index].FilePath, password);
    if (analysis.error != PdfError::None) return false;
    CPDFDocmentsData& record = documents[index];
    record.FilePassword = password;
    record.FileIsLock = 1;
    record.FilePageCount = analysis.pageCount;
    return true;
}

}  // namespace vellora
