#pragma once

#include <QMessageBox>
#include <QString>

#include <functional>
#include <memory>

class QWidget;

// Window tests answer dialogs the way a user does: the code under test opens a modal dialog and
// runs its event loop; these helpers wait inside that loop for the dialog to appear and then act
// on it with real clicks.
namespace vellora::test {

// What a message box showed before it was answered.
struct ShownMessage {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
};

// Calls action once, with the next modal widget that becomes active (other than the one active
// now). Gives up after timeoutMs; the test then sees that nothing happened.
void onNextModal(std::function<void(QWidget*)> action, int timeoutMs = 10000);

// Clicks button on the next message box and records what it showed. A modal widget that is not a
// message box is left alone and recorded as not shown.
std::shared_ptr<ShownMessage> answerNextMessageBox(QMessageBox::StandardButton button,
                                                   int timeoutMs = 10000);

// Processes events until condition holds or timeoutMs passes; returns the condition.
bool waitUntil(const std::function<bool()>& condition, int timeoutMs = 10000);

}  // namespace vellora::test
