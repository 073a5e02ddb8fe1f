/*
 * Wraps the record list so that every change goes through one method that emits a before signal,
 * makes the change, then emits an after signal, letting an item model keep its rows in step.
 * Appends filter duplicates through appendNewDocuments; sorts and replacements both end in
 * rearrange, which hands views a map from each old index to its new one. markShown gives records
 * their plain icon once they become rows.
 */
#include "documents/document_list.h"

#include <QHash>

#include <algorithm>

#include "documents/document_list_file.h"

namespace vellora {

DocumentList::DocumentList(QObject* parent) : QObject(parent) {}

void DocumentList::markShown(int first, int last) {
    // A document shown for the first time gets the plain icon as its own.
    for (int i = first; i <= last; ++i) {
        if (m_records[i].IconIndex == kIconNotShown) m_records[i].IconIndex = kIconDocument;
    }
}

int DocumentList::append(const CPDFDocmentsList& records) {
    // The copy lets the added count be known before aboutToInsert, which must be emitted while
    // m_records is still unchanged; when nothing is new, no signal is sent at all.
    CPDFDocmentsList grown = m_records;
    const int first = int(m_records.size());
    const int added = appendNewDocuments(grown, records);
    if (added == 0) return 0;
    emit aboutToInsert(first, first + added - 1);
    m_records = std::move(grown);
    markShown(first, first + added - 1);
    emit inserted();
    return added;
}

void DocumentList::remove(QList<int> indices) {
    indices.removeIf([this](int i) { return i < 0 || i >= m_records.size(); });
    // Sorted descending and deduplicated, so removing a higher run never shifts the indices of the
    // lower runs still to remove.
    std::sort(indices.begin(), indices.end(), std::greater<int>());
    indices.erase(std::unique(indices.begin(), indices.end()), indices.end());
    // From the highest down, a run of adjacent records at a time.
    for (qsizetype i = 0; i < indices.size();) {
        qsizetype j = i;
        while (j + 1 < indices.size() && indices[j + 1] == indices[j] - 1) ++j;
        // Indices fall going right, so j holds the run's lowest index and i its highest; {7,6,5,2}
        // removes 5..7, then 2..2.
        const int first = indices[j], last = indices[i];
        emit aboutToRemove(first, last);
        m_records.remove(first, last - first + 1);
        emit removed();
        i = j + 1;
    }
}

void DocumentList::clear() {
    if (m_records.isEmpty()) return;
    emit aboutToRemove(0, int(m_records.size()) - 1);
    m_records.clear();
    emit removed();
}

void DocumentList::rearrange(CPDFDocmentsList records, const QList<int>& newIndexOf) {
    emit aboutToRearrange();
    m_records = std::move(records);
    // Records put in by a sort or by replace get the plain icon here, as appended ones do.
    markShown(0, int(m_records.size()) - 1);
    emit rearranged(newIndexOf);
}

void DocumentList::replace(CPDFDocmentsList records) {
    QHash<QString, int> newIndex;
    newIndex.reserve(records.size());
    for (qsizetype i = 0; i < records.size(); ++i) newIndex.insert(documentKey(records[i]), int(i));
    QList<int> newIndexOf;
    newIndexOf.reserve(m_records.size());
    for (const CPDFDocmentsData& d : m_records)
        newIndexOf.append(newIndex.value(documentKey(d), -1));
    rearrange(std::move(records), newIndexOf);
}

void DocumentList::sort(DocumentColumn column, bool ascending) {
    const QList<int> order = sortedOrder(m_records, column, ascending);
    CPDFDocmentsList sorted;
    sorted.reserve(m_records.size());
    QList<int> newIndexOf(m_records.size());
    for (qsizetype i = 0; i < order.size(); ++i) {
        sorted.append(m_records[order[i]]);
        // order[i] is the old index of the record now at i, so this inverts it: order {2,0,1}
        // gives newIndexOf {1,2,0}.
        newIndexOf[order[i]] = int(i);
    }
    rearrange(std::move(sorted), newIndexOf);
}

void DocumentList::takeUnlocked(int index, const CPDFDocmentsData& unlocked) {
    if (index < 0 || index >= m_records.size()) return;
    CPDFDocmentsData& d = m_records[index];
    // Only these four fields are taken, so anything else written to the record since the copy was
    // made stays.
    d.FilePassword = unlocked.FilePassword;
    d.FileIsLock = unlocked.FileIsLock;
    d.FilePageCount = unlocked.FilePageCount;
    d.FileNote = unlocked.FileNote;
    emit changed(index, index);
}

void DocumentList::applyPageCounts(const QList<CountedPages>& counts) {
    // The free function matches by path, so records that moved since the counts were taken still
    // get theirs; one changed signal per record that changed.
    for (const int i : vellora::applyPageCounts(m_records, counts)) emit changed(i, i);
}

void DocumentList::recordsWritten(int first, int last) {
    // Clamped to the rows that exist; a range wholly outside gives first > last and no signal.
    first = std::max(first, 0);
    last = std::min(last, int(m_records.size()) - 1);
    if (first > last) return;
    markShown(first, last);
    emit changed(first, last);
}

bool DocumentList::exportTo(const QString& filePath, QString* error) const {
    return ExportDocumentList(m_records, filePath, error);
}

bool DocumentList::importFrom(const QString& filePath, QString* error) {
    CPDFDocmentsList read;
    // A file that cannot be read costs the user nothing: the list they had stays.
    if (!ImportDocumentList(read, filePath, error)) return false;
    replace(std::move(read));
    return true;
}

}  // namespace vellora
