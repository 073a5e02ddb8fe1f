#pragma once

class QButtonGroup;

namespace vellora::ui {

// Checks the button with the id; an id no button has leaves none checked (a stored value from a
// file may be out of range).
void checkButton(QButtonGroup* group, int id);

// The checked button's id, or `before` when none is checked: the stored value stays.
int checkedIdOr(const QButtonGroup* group, int before);

}  // namespace vellora::ui
