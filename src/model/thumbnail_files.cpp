#include "model/thumbnail_files.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vellora {

QString thumbnailFileName(const QString& watermarkName, const QDateTime& created) {
    QString name = watermarkName;
    name.remove(QRegularExpression(QStringLiteral("[\\\\/:*<>|\"?]")));
    return name + created.toString(QStringLiteral("_yyyyMMddHHmmss")) + QStringLiteral(".bmp");
}

QString thumbnailPath(const QString& imagesFolder, const QString& watermarkName,
                      const QDateTime& created) {
    return QDir(imagesFolder).filePath(thumbnailFileName(watermarkName, created));
}

bool deleteThumbnailFile(const QString& thumbnailPath, const QString& imagesFolder) {
    if (thumbnailPath.isEmpty()) return false;
    const QFileInfo file(thumbnailPath);
    const QString folder = QFileInfo(imagesFolder).canonicalFilePath();
    // The file's own folder with links resolved: "..", links to folders elsewhere and paths of
    // other folders all end up outside.
    const QString parent = file.absoluteDir().canonicalPath();
    if (folder.isEmpty() || parent.isEmpty()) return false;
    if (parent != folder && !parent.startsWith(folder + u'/')) return false;
    if (!file.isFile() && !file.isSymLink()) return false;
    return QFile::remove(file.absoluteFilePath());
}

}  // namespace vellora
