#pragma once

#include <QComboBox>

#include "ui/controls/number_text.h"

namespace vellora::ui {

class NumberEdit;

// A drop-down list whose entries are words ("Next page") and whose edit takes a typed number
// instead: an entry passes as it is, any other text is held to the number edit's rules.
class NumericComboBox : public QComboBox {
    Q_OBJECT
  public:
    explicit NumericComboBox(NumberMode mode, QWidget* parent = nullptr);

    NumberEdit* numberEdit() const { return m_edit; }

    // The entry whose text the edit shows exactly, or -1 for a typed number.
    int chosenEntry() const;

  private:
    NumberEdit* m_edit;
};

}  // namespace vellora::ui
