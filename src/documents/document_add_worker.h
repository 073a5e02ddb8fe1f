#pragma once

#include <QSet>
#include <QString>
#include <QStringList>
#include <QThread>

#include <atomic>
#include <optional>

#include "documents/pdf_documents_data.h"

namespace vellora {

// What one addition of documents brings, in order: files enter by the rules of AddPdfToList (as
// dropped files when fromDrop), folders are searched for files matching the filter (with their
// subfolders when asked) and each file found enters the same way.
struct DocumentAddRequest {
    QStringList paths;
    bool fromDrop = false;
    QString filter = QStringLiteral("*.pdf");
    bool includeSubfolders = true;
};

// Analyses the files of a request on its own thread (and helpers, one file each at a time), so
// that the window never waits for a PDF file. Documents the list already holds (`present`, taken
// when the worker is made) are not opened again. Each folder searched and each file found is
// reported with progress() (queued to receivers on other threads); the records are taken once the
// thread has finished, so the caller's list is only ever changed on the caller's thread.
class DocumentAddWorker : public QThread {
    Q_OBJECT
  public:
    DocumentAddWorker(DocumentAddRequest request, const CPDFDocmentsList& present,
                      QObject* parent = nullptr);

    // Asks the worker to stop after the file it is reading; safe from any thread.
    void requestStop() { m_stop.store(true); }
    bool stopRequested() const { return m_stop.load(); }

    // The new records in the order found; valid after finished().
    const CPDFDocmentsList& found() const { return m_found; }

  signals:
    void progress(const QString& path);

  protected:
    void run() override;

  private:
    struct Candidate {
        QString path;
        bool fromDrop = false;
        bool read = false;
        std::optional<CPDFDocmentsData> record;
    };
    // Reads the candidates on this thread and, where there are more cores, on helpers.
    void analyse(QList<Candidate>& candidates);
    // The record the file enters with, or none (already listed, not a PDF file).
    std::optional<CPDFDocmentsData> readFile(const QString& path, bool fromDrop) const;

    const DocumentAddRequest m_request;
    QSet<QString> m_present;
    CPDFDocmentsList m_found;
    std::atomic<bool> m_stop{false};
};

}  // namespace vellora
