#pragma once

#include <QIcon>

namespace vellora::ui {

// The program's own icon (the same drawing is installed into the desktop's icon theme).
QIcon programIcon();

}  // namespace vellora::ui
