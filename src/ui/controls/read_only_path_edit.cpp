/*
 * Makes the path edit read-only and keeps its tool tip equal to its text on every change.
 */
#include "ui/controls/read_only_path_edit.h"

namespace vellora::ui {

ReadOnlyPathEdit::ReadOnlyPathEdit(QWidget* parent) : QLineEdit(parent) {
    setReadOnly(true);
    connect(this, &QLineEdit::textChanged, this, &QLineEdit::setToolTip);
}

}  // namespace vellora::ui
