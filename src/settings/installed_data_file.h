#pragma once

#include <QString>
#include <QStringList>

namespace vellora {

// Folders that hold the program's installed data ("demo.pdf", "help.pdf"), best first: the
// share folder of the installation prefix ("<prefix>/bin/vellora" reads "<prefix>/share/vellora"),
// and, for a program that runs from its build tree, the top of the build tree (where "help.pdf" is
// made) and the source tree's "examples" folder.
QStringList installedDataFolders(const QString& applicationDir);

// Full path of an installed data file, or empty when no folder holds it. The first form looks
// beside the running executable.
QString installedDataFile(const QString& name);
QString installedDataFile(const QString& name, const QString& applicationDir);

}  // namespace vellora
