/*
 * Loads one editor icon from the Qt resource path :/editors/<name>.svg.
 */
#include "ui/controls/editor_pictures.h"

namespace vellora::ui {

QIcon editorIcon(const QString& name) {
    return QIcon(QStringLiteral(":/editors/%1.svg").arg(name));
}

}  // namespace vellora::ui
