/*
 * Sets up a NumberSpin for whole font sizes within the typed font-size limits and reads the size
 * back. An empty edit reads as 24, and any typed value is clamped into the range.
 */
#include "ui/controls/font_size.h"

#include <algorithm>

#include "ui/controls/number_spin.h"
#include "ui/controls/typed_limits.h"

namespace vellora::ui {

namespace {

constexpr int kSmallest = int(limits::kFontSize.low);
constexpr int kLargest = int(limits::kFontSize.high);
constexpr int kDefault = 24;

}  // namespace

void setUpFontSize(NumberSpin* spin) {
    spin->edit()->setMode(NumberMode::UnsignedWhole);
    spin->edit()->setDefaultValue(kDefault);
    spin->setRange(kSmallest, kLargest);
}

bool clampFontSize(NumberSpin* spin) {
    return holdTypedValue(spin->edit(), kSmallest, kLargest);
}

int fontSizeOf(const NumberSpin* spin) {
    if (spin->edit()->text().trimmed().isEmpty()) return kDefault;
    // A typed value past either limit gives that limit.
    return std::clamp(spin->edit()->wholeValue(), kSmallest, kLargest);
}

}  // namespace vellora::ui
