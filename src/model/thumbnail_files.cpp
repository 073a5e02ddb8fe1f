#include "model/thumbnail_files.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

namespace vellora {

QString thumbnailFileName(const QString& watermarkName, const QDateTime& created) {
    QString name = watermarkName;
    name.remove(QRegularExpression(QStringLiteral("[\\\\/:*<>|\"?]")));
    const QString tail =
        created.toString(QStringLiteral("_yyyyMMddHHmmss")) + QStringLiteral(".bmp");
    // Room is left for the "(n)" that the writer adds when the name is taken already.
    constexpr qsizetype kLongest = kMaxFileNameBytes - 10;
    if ((name + tail).toUtf8().size() <= kLongest) return name + tail;
    // Too long for the file system: a shortened name, told apart from other names that begin
    // the same way by a digest of the whole name.
    const QString digest =
        u'~' +
        QString::fromLatin1(
            QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(12));
    const qsizetype room = kLongest - (digest + tail).toUtf8().size();
    qsizetype cut = 0;
    qsizetype bytes = 0;
    while (cut < name.size()) {
        // A surrogate pair is one character: it stays whole or goes whole.
        const qsizetype step = name[cut].isHighSurrogate() && cut + 1 < name.size() ? 2 : 1;
        const qsizetype size = name.mid(cut, step).toUtf8().size();
        if (bytes + size > room) break;
        bytes += size;
        cut += step;
    }
    return name.left(cut) + digest + tail;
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
