/*
 * Runs the password check off the GUI thread. accept starts a QThread that calls the check with a
 * copy of the typed text, and the finished handler then either closes the dialog as accepted or
 * clears the field for another try. m_checking is the state that accept, reject and checkFinished
 * share, and while it is set, further OK presses and Cancel are ignored. askToUnlock wraps the
 * dialog around a check that unlocks a copy of the caller's record.
 */
#include "ui/documents/password_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

#include "documents/unlock_document.h"

namespace vellora::ui {

PasswordDialog::PasswordDialog(Check check, QWidget* parent)
    : QDialog(parent), m_check(std::move(check)) {
    setWindowTitle(tr("Password"));
    auto* label = new QLabel(tr("Enter password here:"), this);
    m_field = new QLineEdit(this);
    m_field->setEchoMode(QLineEdit::Password);
    m_field->setAccessibleName(tr("Enter password here:"));
    label->setBuddy(m_field);
    m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &PasswordDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &PasswordDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(m_field);
    layout->addWidget(m_buttons);
    setMinimumWidth(300);
    m_field->setFocus();
}

PasswordDialog::~PasswordDialog() = default;

QString PasswordDialog::password() const {
    return m_field->text();
}

void PasswordDialog::accept() {
    // A second OK or Enter while a check runs is dropped, so only one check thread exists at a
    // time.
    if (m_checking) return;
    m_checking = true;
    m_field->setEnabled(false);
    m_buttons->setEnabled(false);
    setCursor(Qt::BusyCursor);
    // The thread shares nothing with the dialog but the result it posts back.
    auto result = std::make_shared<bool>(false);
    // The lambda copies the check and the password, so after start the thread reads neither
    // m_check nor the field.
    QThread* thread = QThread::create(
        [check = m_check, password = m_field->text(), result] { *result = check(password); });
    // finished comes from the worker thread; with the dialog as context the handler runs on the
    // dialog's thread after the result was written, and it is disconnected if the dialog is
    // destroyed first.
    connect(thread, &QThread::finished, this, [this, result] { checkFinished(*result); });
    // Frees the QThread object once its run has ended.
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void PasswordDialog::reject() {
    // The check under way cannot be called back; the user waits for it (it is short).
    if (!m_checking) QDialog::reject();
}

void PasswordDialog::checkFinished(bool accepted) {
    m_checking = false;
    unsetCursor();
    m_field->setEnabled(true);
    m_buttons->setEnabled(true);
    if (accepted) {
        QDialog::accept();
        return;
    }
    // A refused password is emptied and the focus returned, so the next attempt starts from a
    // blank field.
    m_field->clear();
    m_field->setFocus();
}

std::optional<CPDFDocmentsData> askToUnlock(const CPDFDocmentsData& record, QWidget* parent) {
    // Shared so that the copy of the lambda held by the thread can write the unlocked record and
    // this function can still read it after exec().
    auto unlocked = std::make_shared<CPDFDocmentsData>(record);
    PasswordDialog dialog(
        [record, unlocked](const QString& password) {
            // UnlockDocument works on a one-element list at index 0 built from a copy, so a wrong
            // password leaves the caller's record untouched.
            CPDFDocmentsList one{record};
            if (!UnlockDocument(one, 0, password)) return false;
            *unlocked = one.constFirst();
            return true;
        },
        parent);
    // exec() returns Accepted only after a check returned true, so *unlocked then holds the record
    // as UnlockDocument left it.
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return *unlocked;
}

}  // namespace vellora::ui
