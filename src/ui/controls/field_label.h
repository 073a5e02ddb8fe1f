#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace vellora::ui {

// A label for a field: the label is the field's buddy, and the field takes the label's text as
// its accessible name, so screen readers and desktop automation find it by what the user reads.
QLabel* fieldLabel(const QString& text, QWidget* field, QWidget* parent = nullptr);

// Gives a field (and its parts: the buttons of a spin, the edit of a combo box) an accessible
// name; returns the part that takes the focus.
QWidget* nameField(QWidget* field, const QString& name);

// The accessible name a label's text gives: without mnemonic ampersands.
QString accessibleText(const QString& labelText);

}  // namespace vellora::ui
