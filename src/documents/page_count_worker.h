#pragma once

#include <QList>
#include <QThread>

#include <atomic>

#include "documents/pdf_documents_data.h"

namespace vellora {

// The page count a document has, read from the file itself with the record's password: -1 when
// it is not known (the document still needs a password, or cannot be read). A count stored in a
// list file may be anything, and page plans are built from this one.
int readPageCount(const CPDFDocmentsData& record);

// One document's count as PageCountWorker found it.
struct CountedPages {
    QString filePath;
    int pageCount = -1;
};

// Reads the page counts of documents on its own thread, so that the window never waits for a
// PDF file (an imported list shows a document's count once it is known, never the stored one).
// The counts are taken once the thread has finished.
class PageCountWorker : public QThread {
    Q_OBJECT
  public:
    explicit PageCountWorker(const CPDFDocmentsList& documents, QObject* parent = nullptr);
    ~PageCountWorker() override;

    // Asks the worker to stop after the document it is reading; safe from any thread.
    void requestStop() { m_stop.store(true); }

    // In the order of the documents given; valid after finished().
    const QList<CountedPages>& counts() const { return m_counts; }

  protected:
    void run() override;

  private:
    CPDFDocmentsList m_documents;
    QList<CountedPages> m_counts;
    std::atomic<bool> m_stop{false};
};

// Sets the count of each record of `documents` whose file was counted (same path), wherever the
// rows have moved meanwhile. Returns the indices of the records changed.
QList<int> applyPageCounts(CPDFDocmentsList& documents, const QList<CountedPages>& counts);

}  // namespace vellora
