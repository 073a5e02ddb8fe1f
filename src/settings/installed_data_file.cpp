/*
 * Finds installed data files by trying folders in order and taking the first regular file found.
 * The folders come from the executable's directory: the share folder beside the installation
 * prefix, and only for a program inside the build tree, the build tree and the source examples
 * fixed at compile time.
 */
#include "settings/installed_data_file.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace vellora {

namespace {

bool isInside(const QString& path, const QString& folder) {
    const QString cleanFolder = QDir::cleanPath(folder);
    // The trailing slash keeps a sibling from matching. With folder /a/build, /a/build/bin is
    // inside but /a/build2 is not. Only the folder is cleaned here, so the path must arrive clean.
    return path == cleanFolder || path.startsWith(cleanFolder + QLatin1Char('/'));
}

}  // namespace

QStringList installedDataFolders(const QString& applicationDir) {
    // An absolute, clean path lets a relative applicationDir resolve "../share" and compare
    // against the build tree.
    const QString app = QDir::cleanPath(QFileInfo(applicationDir).absoluteFilePath());
    QStringList folders{QDir::cleanPath(app + QStringLiteral("/../share/vellora"))};
    // Only a build tree falls back to the sources: an installed program never reads them.
    if (isInside(app, QStringLiteral(VELLORA_BUILD_TREE))) {
        folders << QStringLiteral(VELLORA_BUILD_TREE)
                << QStringLiteral(VELLORA_SOURCE_TREE "/examples");
    }
    return folders;
}

QString installedDataFile(const QString& name) {
    return installedDataFile(name, QCoreApplication::applicationDirPath());
}

QString installedDataFile(const QString& name, const QString& applicationDir) {
    for (const QString& folder : installedDataFolders(applicationDir)) {
        const QFileInfo file(folder + QLatin1Char('/') + name);
        // isFile skips directories and missing entries, so a folder with that name does not end
        // the search.
        if (file.isFile()) return file.absoluteFilePath();
    }
    return {};
}

}  // namespace vellora
