#pragma once

#include "model/number_limits.h"

namespace vellora::ui {

class NumberEdit;

// Rewrites a typed value beyond low or high as that bound (a whole number); an empty or unfinished
// text is left for the edit to finish when it is left. True when the text was rewritten.
bool holdTypedValue(NumberEdit* edit, int low, int high);
// The same with the range the value's control allows (number_limits.h).
bool holdTypedValue(NumberEdit* edit, const NumberRange& range);

}  // namespace vellora::ui
