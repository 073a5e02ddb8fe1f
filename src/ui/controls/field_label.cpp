/*
 * Names fields after their labels for accessibility. The label text loses its mnemonic ampersands,
 * and the field, or the part of it that takes the focus, gets that text as its accessible name.
 * That part then becomes the label's buddy, so the mnemonic moves the focus to it.
 */
#include "ui/controls/field_label.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "ui/controls/colour_swatch.h"
#include "ui/controls/number_spin.h"

namespace vellora::ui {

QString accessibleText(const QString& labelText) {
    QString text = labelText;
    // Escaped ampersands are parked in a control character so that removing single ampersands
    // keeps them: "Save && &Quit" becomes "Save & Quit".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QWidget* nameField(QWidget* field, const QString& name) {
    if (auto* spin = qobject_cast<NumberSpin*>(field)) {
        spin->setFieldName(name);
        // A NumberSpin names its own parts, and its edit becomes the buddy.
        return spin->edit();
    }
    if (auto* colour = qobject_cast<ColourChooser*>(field)) {
        colour->setFieldName(name);
        return colour->pickButton();
    }
    // An editable combo box also names its line edit, and the combo itself is still named below.
    if (auto* combo = qobject_cast<QComboBox*>(field); combo && combo->lineEdit()) {
        combo->lineEdit()->setAccessibleName(name);
    }
    // Composite fields (a slider with its scale) are named where the focus goes.
    QWidget* target = field->focusProxy() ? field->focusProxy() : field;
    target->setAccessibleName(name);
    return target;
}

QLabel* fieldLabel(const QString& text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    const QString name = accessibleText(text);
    label->setAccessibleName(name);
    label->setBuddy(nameField(field, name));
    return label;
}

}  // namespace vellora::ui
