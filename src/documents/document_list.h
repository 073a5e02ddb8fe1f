#pragma once

#include <QList>
#include <QObject>
#include <QString>

#include "documents/document_sort.h"
#include "documents/page_count_worker.h"
#include "documents/pdf_documents_data.h"

namespace vellora {

// The application's document list: it owns the records and is the one place that adds, removes,
// reorders or replaces them, or reads and writes them as a list file. Every change is announced
// before and after it is made, so that views (through an item model) follow without a widget
// here. Row n is always record n; the list order is the order a run works in and a list file
// keeps.
class DocumentList : public QObject {
    Q_OBJECT
  public:
    explicit DocumentList(QObject* parent = nullptr);

    const CPDFDocmentsList& records() const { return m_records; }
    qsizetype size() const { return m_records.size(); }
    bool isEmpty() const { return m_records.isEmpty(); }
    const CPDFDocmentsData& operator[](qsizetype index) const { return m_records[index]; }

    // Appends the records not listed yet (same name and path), in their order, each once;
    // returns how many were appended.
    int append(const CPDFDocmentsList& records);
    // Removes the records of the indices given (any order; repeated and unknown ones ignored).
    void remove(QList<int> indices);
    void clear();
    // Puts other records in place of all (a list read from a file). A document listed before
    // and after keeps following its rows.
    void replace(CPDFDocmentsList records);
    // Reorders the records by a column, stably (document_sort.h).
    void sort(DocumentColumn column, bool ascending);

    // Takes the fields an unlock check on a copy of record `index` produced.
    void takeUnlocked(int index, const CPDFDocmentsData& unlocked);
    // Sets the page counts read of the documents (by path), wherever their records are now.
    void applyPageCounts(const QList<CountedPages>& counts);

    // The run rebuilds page plans and writes result fields in place; it never adds, removes or
    // moves a record. What it wrote is announced with recordsWritten().
    CPDFDocmentsList& recordsForRun() { return m_records; }
    void recordsWritten(int first, int last);

    // Writes the list file (keeping whatever else it holds) atomically; false with *error set
    // when it cannot be written, and the previous file is then untouched.
    bool exportTo(const QString& filePath, QString* error = nullptr) const;
    // Replaces the list with the one of a list file; a file that cannot be read leaves the list
    // as it was, with *error set.
    bool importFrom(const QString& filePath, QString* error = nullptr);

  signals:
    void aboutToInsert(int first, int last);
    void inserted();
    void aboutToRemove(int first, int last);
    void removed();
    // Before a sort or a replacement; afterwards the record that was at index i is at
    // newIndexOf[i], or gone where that is -1.
    void aboutToRearrange();
    void rearranged(const QList<int>& newIndexOf);
    void changed(int first, int last);

  private:
    void rearrange(CPDFDocmentsList records, const QList<int>& newIndexOf);
    void markShown(int first, int last);

    CPDFDocmentsList m_records;
};

}  // namespace vellora
