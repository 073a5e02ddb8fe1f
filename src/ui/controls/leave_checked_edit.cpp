#include "ui/controls/leave_checked_edit.h"

#include <QFocusEvent>
#include <QGuiApplication>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTimer>

#include "ui/common/message_boxes.h"

namespace vellora::ui {

namespace {

// Selects, in every tab widget above w, the page that holds w.
void bringForward(QWidget* w) {
    for (QWidget* child = w; child; child = child->parentWidget()) {
        QWidget* parent = child->parentWidget();
        auto* stack = qobject_cast<QStackedWidget*>(parent);
        if (!stack) continue;
        if (auto* tabs = qobject_cast<QTabWidget*>(stack->parentWidget())) {
            tabs->setCurrentWidget(child);
        } else {
            stack->setCurrentWidget(child);
        }
    }
}

}  // namespace

LeaveCheckedEdit::LeaveCheckedEdit(QWidget* parent) : QLineEdit(parent) {}

bool LeaveCheckedEdit::confirm() {
    m_reportPending = false;
    if (!m_checkOnLeave) return true;
    const Refusal refusal = finishText();
    if (refusal.message.isEmpty()) return true;
    report(refusal);
    return false;
}

void LeaveCheckedEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving the window (another window, a menu, a message box) is not leaving the edit.
    const Qt::FocusReason reason = event->reason();
    if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason) return;
    if (!m_checkOnLeave || m_reportPending) return;
    reportLater(0);
}

void LeaveCheckedEdit::reportLater(int delayMs) {
    m_reportPending = true;
    QTimer::singleShot(delayMs, this, [this] {
        // OK may have confirmed the edit already, or the page may have gone away.
        if (!m_reportPending) return;
        // A click that took the focus away finishes first: a message box in between would
        // swallow its release and leave the clicked button pressed.
        if (QGuiApplication::mouseButtons() != Qt::NoButton) {
            reportLater(20);
            return;
        }
        m_reportPending = false;
        if (!isVisible() || !isEnabled()) {
            finishText();
            return;
        }
        if (hasFocus()) return;  // back already: it is checked when it is left again
        confirm();
    });
}

void LeaveCheckedEdit::report(const Refusal& refusal) {
    bringForward(this);
    warn(window(), refusal.message);
    // Not every desktop gives the activation back to the window once the box has gone.
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
    const int length = refusal.selectionLength < 0 ? int(text().size()) : refusal.selectionLength;
    setSelection(refusal.selectionStart, length);
}

bool confirmEdits(QWidget* root) {
    QList<LeaveCheckedEdit*> ordered;
    // Start with the edit that has the focus: it is the one the user just left for OK.
    for (LeaveCheckedEdit* edit : root->findChildren<LeaveCheckedEdit*>()) {
        if (!edit->isEnabledTo(root)) continue;
        if (edit->hasFocus()) {
            ordered.prepend(edit);
        } else {
            ordered.append(edit);
        }
    }
    for (LeaveCheckedEdit* edit : ordered) {
        if (!edit->confirm()) return false;
    }
    return true;
}

}  // namespace vellora::ui
