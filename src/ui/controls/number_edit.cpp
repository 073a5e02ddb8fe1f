/*
 * Gives NumberEdit its two checks. A validator vets each keystroke against the edit's current mode
 * and the shape of the text. finishText() is what LeaveCheckedEdit calls when the text is to be
 * confirmed. The validator reads the mode through the edit on every call, so setMode() applies
 * from the next keystroke without a new validator. Both checks rest on classifyNumberText().
 */
#include "ui/controls/number_edit.h"

#include <QValidator>

#include <cmath>

namespace vellora::ui {

namespace {

// Keystroke rules of a number edit: a text holding a character the mode does not take, or one
// that can never become a number, is refused and the keystroke undone.
class NumberValidator : public QValidator {
  public:
    explicit NumberValidator(NumberEdit* edit) : QValidator(edit), m_edit(edit) {}

    // Characters are tested before the shape of the text. A point typed in a whole mode is undone
    // even where the text would classify as Unfinished or Normalise.
    State validate(QString& input, int&) const override {
        for (QChar c : input) {
            if (!modeAcceptsCharacter(m_edit->mode(), c)) return Invalid;
        }
        // Unfinished and Normalise both map to Intermediate, so "-" or "007" may stay while typing
        // and are only judged when the edit is left.
        switch (classifyNumberText(input)) {
            case NumberTextState::Invalid:
                return Invalid;
            case NumberTextState::Valid:
                return Acceptable;
            default:
                return Intermediate;
        }
    }

  private:
    const NumberEdit* m_edit;
};

}  // namespace

NumberEdit::NumberEdit(NumberMode mode, QWidget* parent) : LeaveCheckedEdit(parent), m_mode(mode) {
    setValidator(new NumberValidator(this));
}

void NumberEdit::setMode(NumberMode mode) {
    m_mode = mode;
    // Keeps the default usable in the new mode: switching to an unsigned mode with a default of -5
    // makes it 0.
    if (!isSignedMode(mode) && m_default < 0) m_default = 0;
}

bool NumberEdit::setDefaultValue(int value) {
    if (value < 0 && !isSignedMode(m_mode)) return false;
    m_default = value;
    return true;
}

void NumberEdit::showValue(double value) {
    if (isDecimalMode(m_mode)) {
        setText(twoDecimals(value));
    } else {
        // std::trunc goes toward zero: 3.7 shows "3" and -3.7 shows "-3".
        setText(wholeNumber(static_cast<long long>(std::trunc(value))));
    }
}

LeaveCheckedEdit::Refusal NumberEdit::finishText() {
    switch (classifyNumberText(text())) {
        case NumberTextState::Normalise: {
            // "007.50" becomes "7.5" and "-0" becomes "0". A text whose rewrite equals itself,
            // such as "3.5", is not set again.
            const QString finished = normaliseNumberText(text(), m_default);
            if (finished != text()) setText(finished);
            return {};
        }
        case NumberTextState::Valid:
            return {};
        default:
            // Invalid and Unfinished land here. The selection keeps the Refusal defaults (start 0,
            // length -1), so the whole text is selected.
            return {tr("Please enter a number!")};
    }
}

}  // namespace vellora::ui
