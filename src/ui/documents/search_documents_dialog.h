#pragma once

#include <QDialog>
#include <QPixmap>

#include <memory>

#include "documents/document_add_worker.h"

class QLabel;

namespace vellora::ui {

// "Searching PDF Documents...": runs an addition of documents (a folder search, or files from the
// file dialog or a drop) on a worker while the window stays responsive, with an animation,
// "Please wait" and one to three dots, "Searching " and the path being read, and "Cancel".
// The document list is not touched while it runs: the found records are handed over at the end.
class SearchDocumentsDialog : public QDialog {
    Q_OBJECT
  public:
    SearchDocumentsDialog(DocumentAddRequest request, const CPDFDocmentsList& present,
                          QWidget* parent = nullptr);
    ~SearchDocumentsDialog() override;

    // Runs the addition to its end or until Cancel; the dialog shows after showDelayMs (0: at
    // once), so that a quick addition does not flash a window. True when it ran to the end.
    bool run(int showDelayMs = 0);

    // The new records, in the order found (after run() returned true).
    const CPDFDocmentsList& found() const { return m_found; }

    // How long Cancel waits for the worker to finish the file it is reading.
    static constexpr int kStopWaitMs = 3000;

  public slots:
    void reject() override;

  private:
    void showProgress(const QString& path);
    void workFinished();
    void releaseWorker();

    std::unique_ptr<DocumentAddWorker> m_worker;
    CPDFDocmentsList m_found;
    QPixmap m_frames[3];
    QLabel* m_animation;
    QLabel* m_waitLine;
    QLabel* m_searchLine;
    int m_reports = 0;
};

}  // namespace vellora::ui
