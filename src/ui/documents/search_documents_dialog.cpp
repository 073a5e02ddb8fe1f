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
    : QDialog(parent), worker_(std::make_unique<DocumentAddWorker>(std::move(request), present)) {
    setWindowTitle(QStringLiteral("Searching PDF Documents..."));
    setWindowModality(Qt::ApplicationModal);
    for (int i = 0; i < 3; ++i) {
        frames_[i] = QIcon(QStringLiteral(":/documents/search-frame-%1.svg").arg(i + 1))
                         .pixmap(kFrameSize, devicePixelRatioF());
    }
    animation_ = new QLabel(this);
    animation_->setFixedSize(kFrameSize);
    animation_->setPixmap(frames_[0]);
    animation_->setAccessibleName(QStringLiteral("Searching"));
    waitLine_ = new QLabel(QStringLiteral("Please wait"), this);
    searchLine_ = new QLabel(QStringLiteral("Searching"), this);
    searchLine_->setMinimumWidth(360);
    // A long path must not widen the dialog: it is cut in the middle.
    searchLine_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::rejected, this, &SearchDocumentsDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(animation_, 0, Qt::AlignHCenter);
    layout->addWidget(waitLine_);
    layout->addWidget(searchLine_);
    layout->addWidget(buttons);
    resize(400, sizeHint().height());

    connect(worker_.get(), &DocumentAddWorker::progress, this,
            &SearchDocumentsDialog::showProgress);
    connect(worker_.get(), &QThread::finished, this, &SearchDocumentsDialog::workFinished);
}

SearchDocumentsDialog::~SearchDocumentsDialog() {
    if (worker_) {
        worker_->requestStop();
        releaseWorker();
    }
}

bool SearchDocumentsDialog::run(int showDelayMs) {
    QEventLoop loop;
    connect(this, &QDialog::finished, &loop, &QEventLoop::quit);
    QTimer showTimer;
    showTimer.setSingleShot(true);
    connect(&showTimer, &QTimer::timeout, this, [this] {
        if (worker_ && worker_->isRunning()) show();
    });
    worker_->start();
    showTimer.start(showDelayMs);
    loop.exec();
    return result() == QDialog::Accepted;
}

void SearchDocumentsDialog::showProgress(const QString& path) {
    ++reports_;
    const int dots = ((reports_ - 1) % (3 * kReportsPerDotStep)) / kReportsPerDotStep + 1;
    waitLine_->setText(QStringLiteral("Please wait") + QString(dots, QLatin1Char('.')));
    if (reports_ % kReportsPerFrame == 0) {
        animation_->setPixmap(frames_[(reports_ / kReportsPerFrame) % 3]);
    }
    const QString text = QStringLiteral("Searching ") + path;
    searchLine_->setText(searchLine_->fontMetrics().elidedText(text, Qt::ElideMiddle,
                                                               qMax(searchLine_->width(), 360)));
    searchLine_->setToolTip(text);
}

void SearchDocumentsDialog::workFinished() {
    if (!worker_ || worker_->stopRequested()) return;
    found_ = worker_->found();
    worker_.reset();
    done(QDialog::Accepted);
}

void SearchDocumentsDialog::reject() {
    if (worker_) {
        worker_->requestStop();
        releaseWorker();
    }
    found_.clear();
    QDialog::done(QDialog::Rejected);
}

void SearchDocumentsDialog::releaseWorker() {
    // The worker stops after the file it is reading; one that takes longer than the wait is left
    // to finish on its own and deletes itself.
    disconnect(worker_.get(), nullptr, this, nullptr);
    if (worker_->wait(kStopWaitMs)) {
        worker_.reset();
        return;
    }
    DocumentAddWorker* straggler = worker_.release();
    connect(straggler, &QThread::finished, straggler, &QObject::deleteLater);
    if (straggler->isFinished()) straggler->deleteLater();
}

}  // namespace vellora::ui
