#include "ui/shell/batch_run_dialog.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

#include "engine/run_texts.h"
#include "ui/common/message_boxes.h"

namespace vellora::ui {

namespace {

const char* const kOpeningCaption =
    QT_TRANSLATE_NOOP("vellora::ui::BatchRunDialog", "Adding.......");
const char* const kRemovingCaption =
    QT_TRANSLATE_NOOP("vellora::ui::BatchRunDialog", "Removing.......");
const char* const kStoppingRemoval = QT_TRANSLATE_NOOP(
    "vellora::ui::BatchRunDialog", "Stopping the removal of watermarks, please wait...");
const char* const kPause = QT_TRANSLATE_NOOP("vellora::ui::BatchRunDialog", "Pause");
const char* const kResume = QT_TRANSLATE_NOOP("vellora::ui::BatchRunDialog", "Resume");

QPushButton* makeButton(const QString& text, QWidget* parent) {
    auto* button = new QPushButton(text, parent);
    // Enter must not press a button by being the default one.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

BatchRunDialog::BatchRunDialog(CPDFDocmentsList& documents, CWatermarkList watermarks,
                               RunParameters parameters, QWidget* parent)
    : QDialog(parent),
      m_documents(documents),
      m_removing(parameters.mode == RunMode::RemoveWatermarks),
      m_run(documents, std::move(watermarks), std::move(parameters)) {
    setWindowTitle(tr(m_removing ? kRemovingCaption : kOpeningCaption));
    setModal(true);
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);

    m_status = new QLabel(tr("......"), this);
    m_status->setMinimumWidth(420);
    m_status->setTextFormat(Qt::PlainText);
    m_progress = new QProgressBar(this);
    m_progress->setAccessibleName(tr("Progress"));
    m_progress->setRange(0, 0);
    m_progress->setTextVisible(false);
    m_pause = makeButton(tr(kPause), this);
    m_stop = makeButton(tr("Stop"), this);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_pause);
    buttons->addWidget(m_stop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_status);
    layout->addWidget(m_progress);
    layout->addLayout(buttons);

    connect(m_pause, &QPushButton::clicked, this, &BatchRunDialog::togglePause);
    connect(m_stop, &QPushButton::clicked, this, &BatchRunDialog::askToStop);

    // Calls come from the worker: captions, status and progress are coalesced into one pending
    // display update, so a fast run on a long document never floods the window's queue.
    RunObserver observer;
    observer.documentStarted = [this](int index) {
        QMetaObject::invokeMethod(
            this, [this, index] { emit documentStarted(index); }, Qt::QueuedConnection);
    };
    observer.caption = [this](int, const QString& caption) {
        std::lock_guard lock(m_displayMutex);
        m_display.caption = caption;
        postDisplay();
    };
    observer.status = [this](int, const QString& status) {
        std::lock_guard lock(m_displayMutex);
        m_display.status = status;
        postDisplay();
    };
    observer.progress = [this](int, int value, int maximum) {
        std::lock_guard lock(m_displayMutex);
        m_display.value = value;
        m_display.maximum = maximum;
        postDisplay();
    };
    observer.documentFinished = [this](int index, DocumentResult result) {
        QMetaObject::invokeMethod(
            this,
            [this, index, result = std::move(result)] {
                applyRunOutcome(m_documents[index], result);
                emit documentFinished(index, result);
            },
            Qt::QueuedConnection);
    };
    m_run.setObserver(std::move(observer));
}

BatchRunDialog::~BatchRunDialog() {
    if (m_worker.joinable()) {
        m_run.control().requestStop();
        m_run.control().resume();
        m_worker.join();
    }
}

void BatchRunDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (!m_started) startWorker();
}

void BatchRunDialog::startWorker() {
    m_started = true;
    // The rows show their starting icons before the worker exists; the worker never touches
    // them: each result comes back to this thread and is applied here.
    resetRunOutcomes(m_documents);
    emit runStarted();
    m_worker = std::thread([this] {
        RunResults results = m_run.run();
        QMetaObject::invokeMethod(
            this, [this, results] { workerEnded(results); }, Qt::QueuedConnection);
    });
}

void BatchRunDialog::postDisplay() {
    if (m_display.posted) return;
    m_display.posted = true;
    QMetaObject::invokeMethod(this, &BatchRunDialog::showPendingDisplay, Qt::QueuedConnection);
}

void BatchRunDialog::showPendingDisplay() {
    Display display;
    {
        std::lock_guard lock(m_displayMutex);
        display = m_display;
        m_display.posted = false;
    }
    if (m_stopping) return;  // the stopping texts stay until the dialog closes
    if (!display.caption.isEmpty()) setWindowTitle(display.caption);
    if (!display.status.isEmpty()) m_status->setText(display.status);
    if (display.maximum > 0) {
        m_progress->setRange(0, display.maximum);
        m_progress->setValue(std::min(display.value, display.maximum));
    }
}

void BatchRunDialog::togglePause() {
    RunControl& control = m_run.control();
    if (control.isPaused()) {
        control.resume();
        m_pause->setText(tr(kPause));
        m_stop->setEnabled(true);
    } else {
        control.pause();
        m_pause->setText(tr(kResume));
        m_stop->setEnabled(false);
    }
}

void BatchRunDialog::askToStop() {
    if (m_stopping || m_askingToStop || m_workerEnded) return;
    RunControl& control = m_run.control();
    // The worker waits at its next checkpoint while the question shows; a run the user had
    // paused stays paused when the answer is No.
    const bool wasPaused = control.isPaused();
    control.pause();
    m_askingToStop = true;
    const bool stop = askYesNo(this, runtext::kCancelQuestion);
    m_askingToStop = false;
    if (stop) {
        control.requestStop();
        m_stopping = true;
        m_pause->setEnabled(false);
        m_stop->setEnabled(false);
        setWindowTitle(m_removing ? tr(kStoppingRemoval) : runtext::kCaptionStopping);
        m_status->setText(m_removing ? tr(kStoppingRemoval) : runtext::kStatusStopping);
    }
    if (stop || !wasPaused) control.resume();
    if (m_workerEnded) finish();
}

void BatchRunDialog::workerEnded(RunResults results) {
    m_workerEnded = true;
    m_results = results;
    if (!m_askingToStop) finish();  // else once the question has been answered
}

void BatchRunDialog::finish() {
    if (m_worker.joinable()) m_worker.join();
    accept();
}

void BatchRunDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Escape:
        case Qt::Key_Return:
        case Qt::Key_Enter:
            event->accept();
            return;
        default:
            QDialog::keyPressEvent(event);
    }
}

void BatchRunDialog::closeEvent(QCloseEvent* event) {
    // Only the end of the worker closes the dialog; the window's close button asks to stop.
    event->ignore();
    if (!m_workerEnded) askToStop();
}

void BatchRunDialog::reject() {
    // Escape and the window manager's close end up here: treated as above, never a plain close.
    if (!m_workerEnded) askToStop();
}

}  // namespace vellora::ui
