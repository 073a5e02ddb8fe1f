/*
 * Counts the pages of documents on a worker thread from its own copy of the records, collecting
 * path and count pairs. The caller merges them back by path with applyPageCounts once the thread
 * has finished.
 */
#include "documents/page_count_worker.h"

#include <QHash>

#include "pdflib/file_analysis.h"

namespace vellora {

int readPageCount(const CPDFDocmentsData& record) {
    // A record that still needs a password is not opened; -1 means unknown.
    if (record.FileIsLock == 0) return -1;
    const PdfFileAnalysis analysis = analysePdfFile(record.FilePath, record.FilePassword);
    return analysis.error == PdfError::None ? analysis.pageCount : -1;
}

PageCountWorker::PageCountWorker(const CPDFDocmentsList& documents, QObject* parent)
    : QThread(parent), m_documents(documents) {}

PageCountWorker::~PageCountWorker() {
    requestStop();
    wait();
}

void PageCountWorker::run() {
    for (const CPDFDocmentsData& record : m_documents) {
        // Checked before each document, so a stop takes effect after the one being read; the
        // destructor sets the flag and then waits for this loop to end.
        if (m_stop.load()) return;
        m_counts.append({record.FilePath, readPageCount(record)});
    }
}

QList<int> applyPageCounts(CPDFDocmentsList& documents, const QList<CountedPages>& counts) {
    QHash<QString, int> byPath;
    for (const CountedPages& counted : counts) byPath.insert(counted.filePath, counted.pageCount);
    QList<int> changed;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        CPDFDocmentsData& record = documents[i];
        const auto found = byPath.constFind(record.FilePath);
        // Records already holding the count are skipped, so they are not reported as changed.
        if (found == byPath.constEnd() || record.FilePageCount == *found) continue;
        record.FilePageCount = *found;
        changed.append(int(i));
    }
    return changed;
}

}  // namespace vellora
