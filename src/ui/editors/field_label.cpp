/*
 * Builds field labels whose mnemonic-free text becomes the field's accessible name. Composite
 * fields take the name through setFieldName and make their inner edit or pick button the buddy, so
 * the mnemonic focuses that part.
 */
#include "ui/editors/field_label.h"

#include <QLabel>
#include <QToolButton>

#include "ui/editors/colour_swatch.h"
#include "ui/editors/number_spin.h"

namespace vellora::ui {

QString accessibleText(const QString& labelText) {
    QString text = labelText;
    // Doubled ampersands are parked on a marker so that removing single ones spares them: "Save &&
    // &Close" becomes "Save & Close".
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(u'&');
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text;
}

QLabel* fieldLabel(const QString& text, QWidget* field, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    const QString name = accessibleText(text);
    label->setAccessibleName(name);
    if (auto* spin = qobject_cast<NumberSpin*>(field)) {
        spin->setFieldName(name);
        label->setBuddy(spin->edit());
    } else if (auto* colour = qobject_cast<ColourChooser*>(field)) {
        colour->setFieldName(name);
        label->setBuddy(colour->pickButton());
    } else {
        field->setAccessibleName(name);
        label->setBuddy(field);
    }
    return label;
}

}  // namespace vellora::ui
