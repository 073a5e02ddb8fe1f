#pragma once

#include <QDialog>

#include <functional>
#include <optional>

#include "documents/pdf_documents_data.h"

class QDialogButtonBox;
class QLineEdit;

namespace vellora::ui {

// "Password": asks for the password of a protected document. OK hands the typed text to the
// check, which runs on a worker thread (opening a large file must not hold up the window); a
// password the check refuses empties the field and the dialog stays until the right one is
// typed or the user cancels. The text is never shown.
class PasswordDialog : public QDialog {
    Q_OBJECT
  public:
    // Called on a worker thread with the typed password; true when it opens the document.
    using Check = std::function<bool(const QString& password)>;

    explicit PasswordDialog(Check check, QWidget* parent = nullptr);
    ~PasswordDialog() override;

    // The accepted password (after exec() returned Accepted).
    QString password() const;
    bool isChecking() const { return m_checking; }

  public slots:
    void accept() override;
    void reject() override;

  private:
    void checkFinished(bool accepted);

    Check m_check;
    QLineEdit* m_field;
    QDialogButtonBox* m_buttons;
    bool m_checking = false;
};

// Asks for the password of a locked document until it opens or the user cancels. The check works
// on a copy: the record comes back unlocked (password, FileIsLock 1, page count), or none.
std::optional<CPDFDocmentsData> askToUnlock(const CPDFDocmentsData& record, QWidget* parent);

}  // namespace vellora::ui
