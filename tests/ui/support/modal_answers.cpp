/*
 * Polls for modal dialogs from timers, so a test can act on a dialog while the code under test is
 * blocked in its exec loop. onNextModal remembers the modal widget active when it is called, then
 * checks every 5 ms for a different visible one until its deadline. answerNextMessageBox builds on
 * it: it copies a message box's contents into a shared result and clicks a button. waitUntil runs
 * the event loop between its checks.
 */
#include "ui/support/modal_answers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDeadlineTimer>
#include <QPointer>
#include <QTest>
#include <QTimer>

namespace vellora::test {

void onNextModal(std::function<void(QWidget*)> action, int timeoutMs) {
    // A QPointer turns null if that widget is destroyed, so a later widget at the same address is
    // still taken as new.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    auto* timer = new QTimer(qApp);
    // Shared so that each copy of the lambda tests the same deadline.
    auto deadline = std::make_shared<QDeadlineTimer>(timeoutMs);
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        const bool appeared = modal && modal != before.data() && modal->isVisible();
        if (!appeared && !deadline->hasExpired()) {
            return;
        }
        timer->stop();
        timer->deleteLater();
        if (appeared) {
            action(modal);
        }
    });
    timer->start();
}

std::shared_ptr<ShownMessage> answerNextMessageBox(QMessageBox::StandardButton button,
                                                   int timeoutMs) {
    auto shown = std::make_shared<ShownMessage>();
    onNextModal(
        [shown, button](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            if (!box) {
                return;
            }
            shown->shown = true;
            shown->title = box->windowTitle();
            shown->text = box->text();
            shown->icon = box->icon();
            shown->buttons = box->standardButtons();
            // If the box has no such button, nothing is clicked and the box stays open.
            if (QAbstractButton* target = box->button(button)) {
                QTest::mouseClick(target, Qt::LeftButton);
            }
        },
        timeoutMs);
    // Returned at once; its fields are filled only when the box appears, so the caller reads them
    // after the event loop has run.
    return shown;
}

bool waitUntil(const std::function<bool()>& condition, int timeoutMs) {
    QDeadlineTimer deadline(timeoutMs);
    while (!condition()) {
        if (deadline.hasExpired()) {
            return false;
        }
        // qWait handles pending events while waiting, so timers and dialogs keep working between
        // checks.
        QTest::qWait(5);
    }
    return true;
}

}  // namespace vellora::test
