#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace vellora::ui {

// A label for a field: the label is the field's buddy, and the field takes the label's text as
// its accessible name, so screen readers and desktop automation find it by what the user reads.
QLabel* fieldLabel(const QString& text, QWidget* field, QWidget* parent = nullptr);

// The accessible name a label's text gives: without mnemonic ampersands.
QString accessibleText(const QString& labelText);

}  // namespace vellora::ui
