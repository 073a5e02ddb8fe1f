#pragma once

#include <QString>

namespace vellora {

// The name chosen in a save dialog with "." + extension appended unless it already has that
// extension (compared without regard to case): "list" -> "list.wlis", "a.WLIS" stays.
QString withFileExtension(const QString& path, const QString& extension);

}  // namespace vellora
