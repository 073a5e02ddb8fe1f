/*
 * Shows modal message boxes with the program caption through one helper. The helper runs the box's
 * own event loop and returns the pressed standard button.
 */
#include "ui/common/message_boxes.h"

#include <QMessageBox>

namespace vellora::ui {

namespace {

QMessageBox::StandardButton show(QWidget* parent, QMessageBox::Icon icon, const QString& text,
                                 QMessageBox::StandardButtons buttons) {
    QMessageBox box(icon, kProgramCaption, text, buttons, parent);
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

}  // namespace

void warn(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Warning, text, QMessageBox::Ok);
}

void inform(QWidget* parent, const QString& text) {
    show(parent, QMessageBox::Information, text, QMessageBox::Ok);
}

bool askYesNo(QWidget* parent, const QString& text) {
    // Any result other than Yes counts as No.
    return show(parent, QMessageBox::Question, text, QMessageBox::Yes | QMessageBox::No) ==
           QMessageBox::Yes;
}

}  // namespace vellora::ui
