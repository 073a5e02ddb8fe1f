/*
 * Identifies documents by name and path, joining the two into one string key, so
 * appendNewDocuments can find duplicates through a hash set instead of comparing each pair.
 */
#include "documents/pdf_documents_data.h"

#include <QSet>

namespace vellora {

QString documentKey(const QString& fileName, const QString& filePath) {
    // No file name holds a NUL: the key is never the same for two different pairs.
    return fileName + QChar(0) + filePath;
}

int findDocument(const CPDFDocmentsList& list, const QString& fileName, const QString& filePath) {
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].FileName == fileName && list[i].FilePath == filePath) return int(i);
    return -1;
}

int appendNewDocuments(CPDFDocmentsList& list, const CPDFDocmentsList& records) {
    QSet<QString> present;
    present.reserve(list.size() + records.size());
    for (const CPDFDocmentsData& d : list) present.insert(documentKey(d));
    int appended = 0;
    for (const CPDFDocmentsData& d : records) {
        const QString key = documentKey(d);
        if (present.contains(key)) continue;
        // Inserting the new key too drops repeats within records itself, so each document is
        // appended once.
        present.insert(key);
        list.append(d);
        ++appended;
    }
    return appended;
}

}  // namespace vellora
