#pragma once

namespace vellora::ui {

class NumberSpin;

// Font sizes are whole points from 1 to 100; an empty size becomes 24.
void setUpFontSize(NumberSpin* spin);
// Holds a typed size to 1..100; true when it rewrote the text.
bool clampFontSize(NumberSpin* spin);
// The size to keep.
int fontSizeOf(const NumberSpin* spin);

}  // namespace vellora::ui
