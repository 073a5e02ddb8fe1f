/*
 * Finds a data file beside the executable, then in ../share/vellora. Returns the cleaned path of
 * the first regular file, or empty.
 */
#include "shell/installed_data_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vellora {

QString installedDataFile(const QString& name) {
    const QDir program(QCoreApplication::applicationDirPath());
    for (const QString& candidate :
         {program.filePath(name), program.filePath(QStringLiteral("../share/vellora/") + name)}) {
        if (QFileInfo(candidate).isFile()) return QDir::cleanPath(candidate);
    }
    return {};
}

}  // namespace vellora
