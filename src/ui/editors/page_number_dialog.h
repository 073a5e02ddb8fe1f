#pragma once

#include <QDialog>

class QLabel;

namespace vellora::ui {

class NumberEdit;

// Asks where page numbers start before the page-number macro is inserted.
class PageNumberDialog : public QDialog {
    Q_OBJECT
  public:
    explicit PageNumberDialog(QWidget* parent = nullptr);

    NumberEdit* startEdit() const { return m_start; }
    // "%PageNumber%" for a start of 1, else "%PageNumber:N%".
    QString macro() const;

    void accept() override;

  private:
    NumberEdit* m_start;
    QLabel* m_explanation;
};

}  // namespace vellora::ui
