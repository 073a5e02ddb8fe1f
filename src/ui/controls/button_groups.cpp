/*
 * Sets and reads the checked button of a button group by its id.
 */
#include "ui/controls/button_groups.h"

#include <QAbstractButton>
#include <QButtonGroup>

namespace vellora::ui {

void checkButton(QButtonGroup* group, int id) {
    if (QAbstractButton* button = group->button(id)) {
        button->setChecked(true);
        return;
    }
    // An exclusive group refuses to uncheck its checked button. Exclusivity is therefore switched
    // off while every button is cleared, then put back.
    const bool exclusive = group->exclusive();
    group->setExclusive(false);
    for (QAbstractButton* button : group->buttons()) button->setChecked(false);
    group->setExclusive(exclusive);
}

int checkedIdOr(const QButtonGroup* group, int before) {
    const int id = group->checkedId();
    return id < 0 ? before : id;
}

}  // namespace vellora::ui
