#pragma once

#include <QString>

namespace vellora {

// Files that come with the program ("help.pdf", "demo.pdf"): beside the executable in a build
// tree, or in <prefix>/share/vellora beside <prefix>/bin once installed. The path found, or an
// empty string when the file is in neither place.
QString installedDataFile(const QString& name);

}  // namespace vellora
