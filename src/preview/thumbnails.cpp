/*
 * Renders a watermark's editor page at thumbnail size into a BMP file in an images folder and
 * reads it back. writeThumbnail picks a free name and writes through a QSaveFile committed as a
 * whole. EnsureThumbnail renders again in two cases: when the entry's WMThumPath is blank or names
 * no regular file, and when the picture will not read. It stores each new path in the entry.
 */
#include "preview/thumbnails.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

#include "model/thumbnail_files.h"
#include "model/whole_file_commit.h"
#include "pdflib/picture_reading.h"
#include "preview/watermark_on_blank_page.h"

namespace vellora {

namespace {

// The file name for `created`, made free of the files already there.
QString freeThumbnailPath(const QString& imagesFolder, const QString& name,
                          const QDateTime& created) {
    const QString path = thumbnailPath(imagesFolder, name, created);
    // Strips the four characters of the ".bmp" ending so numbered names such as "name(2).bmp" keep
    // it last.
    const QString stem = path.chopped(4);  // ".bmp"
    QString candidate = path;
    for (int n = 1; QFileInfo::exists(candidate); ++n) {
        candidate = stem + QStringLiteral("(%1).bmp").arg(n);
    }
    return candidate;
}

// Bounded and from a regular file only: a thumbnail path is data from a list file.
QImage readPicture(const QString& path) {
    QString why;
    return path.isEmpty() ? QImage() : readPictureFile(path, why);
}

}  // namespace

bool writeThumbnailFile(PdfLibrary& library, const CWatermarkData& entry, const QString& path,
                        const QDateTime& created) {
    const QImage picture = renderEditorPage(library, entry, kThumbnailSize, created);
    if (picture.isNull()) return false;
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && picture.save(&file, "BMP") && commitWholeFile(file);
}

QString writeThumbnail(PdfLibrary& library, const CWatermarkData& entry,
                       const QString& imagesFolder, const QDateTime& created) {
    // Resolves the time once so the file name and the rendered dates agree.
    const QDateTime when = created.isValid() ? created : QDateTime::currentDateTime();
    if (!QDir().mkpath(imagesFolder)) return {};
    const QString path = freeThumbnailPath(imagesFolder, entry.WMName, when);
    return writeThumbnailFile(library, entry, path, when) ? path : QString();
}

QImage EnsureThumbnail(PdfLibrary& library, CWatermarkData& entry, const QString& imagesFolder) {
    const auto renderAgain = [&] {
        const QString made = writeThumbnail(library, entry, imagesFolder);
        // A failed write leaves the old path in place, so the read below still tries it.
        if (!made.isEmpty()) entry.WMThumPath = made;
    };
    if (entry.WMThumPath.isEmpty() || !QFileInfo(entry.WMThumPath).isFile()) renderAgain();
    QImage picture = readPicture(entry.WMThumPath);
    if (picture.isNull()) {
        renderAgain();
        picture = readPicture(entry.WMThumPath);
    }
    return picture;
}

}  // namespace vellora
