#pragma once

#include "ui/controls/leave_checked_edit.h"
#include "ui/controls/number_text.h"

namespace vellora::ui {

// An edit for one number. Keystrokes the mode does not take are ignored, and so is any keystroke
// that would leave a text that can never be a number; leaving the edit finishes the text
// ("007.50" -> "7.5", empty -> the default value) or, for an unfinished text such as "-" or
// "12.", says "Please enter a number!" and takes the focus back.
class NumberEdit : public LeaveCheckedEdit {
    Q_OBJECT
  public:
    explicit NumberEdit(NumberMode mode = NumberMode::UnsignedWhole, QWidget* parent = nullptr);

    NumberMode mode() const { return m_mode; }
    // The text stays as it is; what may be typed next follows the new mode.
    void setMode(NumberMode mode);

    // The value an empty text becomes when the edit is left. A negative default is refused (false,
    // nothing changed) in the unsigned modes.
    bool setDefaultValue(int value);
    int defaultValue() const { return m_default; }

    double decimalValue() const { return readDecimal(text()); }
    int wholeValue() const { return readWhole(text()); }

    // Shows a value the way the mode shows numbers: "%0.2f" in the decimal modes, the whole part
    // in the whole modes.
    void showValue(double value);

  protected:
    Refusal finishText() override;

  private:
    NumberMode m_mode;
    int m_default = 0;
};

}  // namespace vellora::ui
