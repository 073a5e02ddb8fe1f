/*
 * Clamps a typed number to a range by rewriting the edit's text as the bound.
 */
#include "ui/controls/typed_limits.h"

#include "ui/controls/number_edit.h"

namespace vellora::ui {

bool holdTypedValue(NumberEdit* edit, int low, int high) {
    if (edit->text().trimmed().isEmpty()) return false;
    // An unfinished text such as "-" is left alone: decimalValue() would read it as 0, and that
    // could clamp it to a positive low.
    if (classifyNumberText(edit->text()) == NumberTextState::Unfinished) return false;
    // The comparison uses the decimal value. With high 10, "10.4" is rewritten to "10"; with low
    // 0, "-0.5" becomes "0".
    const double value = edit->decimalValue();
    if (value > high) {
        edit->setText(wholeNumber(high));
        return true;
    }
    if (value < low) {
        edit->setText(wholeNumber(low));
        return true;
    }
    return false;
}

bool holdTypedValue(NumberEdit* edit, const NumberRange& range) {
    // The range's bounds are converted to int before the check.
    return holdTypedValue(edit, int(range.low), int(range.high));
}

}  // namespace vellora::ui
