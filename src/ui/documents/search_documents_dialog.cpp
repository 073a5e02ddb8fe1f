/*
 * Drives a DocumentAddWorker thread behind a dialog. run starts the worker inside its own event
 * loop, and the window is shown only if the worker is still running after the delay. Each progress
 * report updates the dots, the animation frame and the elided path. The worker's finished signal
 * copies its found records and closes the dialog as Accepted. Cancel and destruction ask the
 * worker to stop and wait up to kStopWaitMs in releaseWorker, and after that no later signal from
 * the worker reaches the dialog.
 */
#include "ui/documents/search_documents_dialog.h"

#include <QDialogButtonBox>
#include <QEventLoop>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

namespace vellora::ui {

namespace {

constexpr QSize kFrameSize(110, 65);
// Reports per animation frame, and per step of the dots (20 with one, 20 with two, 20 with three).
constexpr int kReportsPerFrame = 75;
constexpr int kReportsPerDotStep = 20;

}  // namespace

SearchDocumentsDialog::SearchDocumentsDialog(DocumentAddRequest request,
                                             const CPDFDocmentsList& present, QWidget* parent)
    : QDialog(parent), m_worker(std::make_unique<DocumentAddWorker>(std::move(request), present)) {
    setWindowTitle(tr("Searching PDF Documents..."));
    setWindowModality(Qt::ApplicationModal);
    // The three frames are rendered once at the screen's pixel ratio, so switching frames later
    // only swaps pixmaps.
    for (int i = 0; i < 3; ++i) {
        m_frames[i] = QIcon(QStringLiteral(":/documents/search-frame-%1.svg").arg(i + 1))
                          .pixmap(kFrameSize, devicePixelRatioF());
    }
    m_animation = new QLabel(this);
    m_animation->setFixedSize(kFrameSize);
    m_animation->setPixmap(m_frames[0]);
    m_animation->setAccessibleName(tr("Searching"));
    m_waitLine = new QLabel(tr("Please wait"), this);
    m_searchLine = new QLabel(tr("Searching"), this);
    m_searchLine->setMinimumWidth(360);
    // A long path must not widen the dialog: it is cut in the middle.
    m_searchLine->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &SearchDocumentsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_animation, 0, Qt::AlignHCenter);
    layout->addWidget(m_waitLine);
    layout->addWidget(m_searchLine);
    layout->addWidget(buttons);
    // The width starts at 400, and the height comes from the layout's preferred height.
    resize(400, sizeHint().height());

    connect(m_worker.get(), &DocumentAddWorker::progress, this,
            &SearchDocumentsDialog::showProgress);
    connect(m_worker.get(), &QThread::finished, this, &SearchDocumentsDialog::workFinished);
}

SearchDocumentsDialog::~SearchDocumentsDialog() {
    // m_worker is null once the work has finished or Cancel has already released it, and then
    // there is nothing to stop.
    if (m_worker) {
        m_worker->requestStop();
        releaseWorker();
    }
}

bool SearchDocumentsDialog::run(int showDelayMs) {
    QEventLoop loop;
    // A local loop is used instead of exec() so the dialog can stay hidden while the work runs;
    // done() emits finished, which ends the loop.
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    QTimer showTimer;
    showTimer.setSingleShot(true);
    // If the worker is already done when the timer fires, the dialog never appears.
    connect(&showTimer, &QTimer::timeout, this, [this] {
        if (m_worker && m_worker->isRunning()) show();
    });
    // Even with a delay of 0 the timer fires only once the loop below is running, so a worker that
    // ends at once still shows no window.
    m_worker->start();
    showTimer.start(showDelayMs);
    loop.exec();
    // Accepted is set only by workFinished; Cancel gives Rejected.
    return result() == QDialog::Accepted;
}

void SearchDocumentsDialog::showProgress(const QString& path) {
    ++m_reports;
    // The dots cycle every 60 reports: reports 1–20 give one dot, 21–40 two, 41–60 three, and 61
    // starts again at one.
    const int dots = ((m_reports - 1) % (3 * kReportsPerDotStep)) / kReportsPerDotStep + 1;
    m_waitLine->setText(tr("Please wait") + QString(dots, QLatin1Char('.')));
    // Every 75th report advances the frame: report 75 shows frame 1, 150 frame 2, and 225 frame 0.
    if (m_reports % kReportsPerFrame == 0) {
        m_animation->setPixmap(m_frames[(m_reports / kReportsPerFrame) % 3]);
    }
    const QString text = tr("Searching ") + path;
    // The path is cut in the middle to the label's width, but never to less than 360 px; the full
    // text stays available in the tooltip.
    m_searchLine->setText(m_searchLine->fontMetrics().elidedText(text, Qt::ElideMiddle,
                                                                 qMax(m_searchLine->width(), 360)));
    m_searchLine->setToolTip(text);
}

void SearchDocumentsDialog::workFinished() {
    // A worker that was asked to stop, or one already dropped, yields no result.
    if (!m_worker || m_worker->stopRequested()) return;
    m_found = m_worker->found();
    // Dropping the worker here also makes the destructor skip the stop request.
    m_worker.reset();
    done(QDialog::Accepted);
}

void SearchDocumentsDialog::reject() {
    if (m_worker) {
        m_worker->requestStop();
        releaseWorker();
    }
    // Cancel discards anything found so far.
    m_found.clear();
    QDialog::done(QDialog::Rejected);
}

void SearchDocumentsDialog::releaseWorker() {
    // The worker stops after the file it is reading; one that takes longer than the wait is left
    // to finish on its own and deletes itself.
    disconnect(m_worker.get(), nullptr, this, nullptr);
    if (m_worker->wait(kStopWaitMs)) {
        m_worker.reset();
        return;
    }
    // Released from the unique_ptr so the thread is not destroyed while it is still running.
    DocumentAddWorker* straggler = m_worker.release();
    connect(straggler, &QThread::finished, straggler, &QObject::deleteLater);
    // If it finished between the wait and the connect, finished has already fired, so the deletion
    // is queued here instead.
    if (straggler->isFinished()) straggler->deleteLater();
}

}  // namespace vellora::ui
