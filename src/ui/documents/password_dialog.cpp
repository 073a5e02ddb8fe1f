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
    : QDialog(parent), check_(std::move(check)) {
    setWindowTitle(QStringLiteral("Password"));
    auto* label = new QLabel(QStringLiteral("Enter password here:"), this);
    field_ = new QLineEdit(this);
    field_->setEchoMode(QLineEdit::Password);
    field_->setAccessibleName(QStringLiteral("Enter password here:"));
    label->setBuddy(field_);
    buttons_ = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons_, &QDialogButtonBox::accepted, this, &PasswordDialog::accept);
    connect(buttons_, &QDialogButtonBox::rejected, this, &PasswordDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(label);
    layout->addWidget(field_);
    layout->addWidget(buttons_);
    setMinimumWidth(300);
    field_->setFocus();
}

PasswordDialog::~PasswordDialog() = default;

QString PasswordDialog::password() const {
    return field_->text();
}

void PasswordDialog::accept() {
    if (checking_) return;
    checking_ = true;
    field_->setEnabled(false);
    buttons_->setEnabled(false);
    setCursor(Qt::BusyCursor);
    // The thread shares nothing with the dialog but the result it posts back.
    auto result = std::make_shared<bool>(false);
    QThread* thread = QThread::create(
        [check = check_, password = field_->text(), result] { *result = check(password); });
    connect(thread, &QThread::finished, this, [this, result] { checkFinished(*result); });
    connect(thread, &QThread::finished, thread, &QObject::deleteLater);
    thread->start();
}

void PasswordDialog::reject() {
    // The check under way cannot be called back; the user waits for it (it is short).
    if (!checking_) QDialog::reject();
}

void PasswordDialog::checkFinished(bool accepted) {
    checking_ = false;
    unsetCursor();
    field_->setEnabled(true);
    buttons_->setEnabled(true);
    if (accepted) {
        QDialog::accept();
        return;
    }
    field_->clear();
    field_->setFocus();
}

std::optional<CPDFDocmentsData> askToUnlock(const CPDFDocmentsData& record, QWidget* parent) {
    auto unlocked = std::make_shared<CPDFDocmentsData>(record);
    PasswordDialog dialog(
        [record, unlocked](const QString& password) {
            CPDFDocmentsList one{record};
            if (!UnlockDocument(one, 0, password)) return false;
            *unlocked = one.constFirst();
            return true;
        },
        parent);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return *unlocked;
}

}  // namespace vellora::ui
