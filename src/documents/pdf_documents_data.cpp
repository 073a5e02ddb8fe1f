#include "documents/pdf_documents_data.h"

namespace vellora {

int findDocument(const CPDFDocmentsList& list, const QString& fileName, const QString& filePath) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].FileName == fileName && list[i].FilePath == filePath) return int(i);
    return -1;
}

}  // namespace vellora
