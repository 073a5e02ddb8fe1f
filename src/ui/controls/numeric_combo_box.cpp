/*
 * Puts a NumberEdit into an editable combo box. Its leave check is switched off whenever the text
 * matches an entry, so choosing a word entry is not refused as a number. Any other text goes back
 * under the number rules.
 */
#include "ui/controls/numeric_combo_box.h"

#include "ui/controls/number_edit.h"

namespace vellora::ui {

NumericComboBox::NumericComboBox(NumberMode mode, QWidget* parent)
    : QComboBox(parent), m_edit(new NumberEdit(mode, this)) {
    setEditable(true);
    setLineEdit(m_edit);
    setInsertPolicy(QComboBox::NoInsert);
    // Typed numbers never become entries, and typing is not completed to an entry's word.
    setCompleter(nullptr);
    connect(this, &QComboBox::editTextChanged, this,
            [this](const QString& text) { m_edit->setCheckOnLeave(findText(text) < 0); });
}

int NumericComboBox::chosenEntry() const {
    // Only an exact match counts: a text that is a prefix of an entry is a typed number.
    return findText(currentText(), Qt::MatchExactly);
}

}  // namespace vellora::ui
