#pragma once

#include <QDialog>
#include <QString>

#include <memory>
#include <mutex>
#include <thread>

#include "engine/batch_run.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace vellora::ui {

// The modal progress dialog of a batch run: it runs the engine's BatchRun on a worker thread and
// shows its captions, status line and progress; Pause/Resume holds the worker between two
// library calls, Stop asks first and then lets the current document go unsaved. Closing the
// window is the same as Stop; Enter and Escape do nothing. The dialog closes itself when the
// worker has ended; results() then holds the totals. The run works on a copy of the records; each
// document's result is applied to the caller's record here, on the window's thread, before
// documentFinished is emitted.
class BatchRunDialog : public QDialog {
    Q_OBJECT
  public:
    BatchRunDialog(CPDFDocmentsList& documents, CWatermarkList watermarks, RunParameters parameters,
                   QWidget* parent = nullptr);
    ~BatchRunDialog() override;

    RunResults results() const { return m_results; }
    // Outcome of each document by list index, once the run has ended.
    const std::vector<DocumentResult>& documentResults() const { return m_run.results(); }
    // Paused, and the worker waits for Resume: nothing of the run changes until then.
    bool runIsHeld() const { return m_run.control().holdsAWorker(); }

  signals:
    // Every record has its starting icon and an empty note: the rows are to show them.
    void runStarted();
    // The document at index is being worked on: its row is to be selected and shown.
    void documentStarted(int index);
    // The document at index has ended; its record holds the outcome's note and icon already.
    // The result also tells which watermarks it went without (leftOut) and other warnings.
    void documentFinished(int index, const vellora::DocumentResult& result);

  protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

  private:
    struct Display {
        QString caption;
        QString status;
        int value = 0;
        int maximum = 0;
        bool posted = false;
    };

    void startWorker();
    void showPendingDisplay();
    void postDisplay();
    void togglePause();
    void askToStop();
    void workerEnded(RunResults results);
    void finish();

    CPDFDocmentsList& m_documents;
    const bool m_removing;  // the run takes watermarks off: its own captions
    BatchRun m_run;
    std::thread m_worker;
    std::mutex m_displayMutex;  // guards m_display: the worker writes, the window shows
    Display m_display;
    RunResults m_results;
    bool m_started = false;  // the worker has been started (once per dialog)
    bool m_stopping = false;
    bool m_askingToStop = false;
    bool m_workerEnded = false;

    QLabel* m_status = nullptr;
    QProgressBar* m_progress = nullptr;
    QPushButton* m_pause = nullptr;
    QPushButton* m_stop = nullptr;
};

}  // namespace vellora::ui
