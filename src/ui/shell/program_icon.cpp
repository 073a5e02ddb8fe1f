/*
 * Loads the program's icon from an SVG in the Qt resources.
 */
#include "ui/shell/program_icon.h"

namespace vellora::ui {

QIcon programIcon() {
    return QIcon(QStringLiteral(":/shell/vellora.svg"));
}

}  // namespace vellora::ui
