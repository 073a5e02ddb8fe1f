#pragma once

#include <QIcon>
#include <QString>

namespace vellora::ui {

// One of the editors' own pictures, resources/editors/<name>.svg.
QIcon editorIcon(const QString& name);

}  // namespace vellora::ui
