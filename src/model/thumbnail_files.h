#pragma once

#include <QDateTime>
#include <QString>

namespace vellora {

// Longest file name the file systems take, in bytes.
inline constexpr qsizetype kMaxFileNameBytes = 255;

// File name of a new thumbnail: the watermark name without \ / : * < > | " ?, then the local
// time as "_%Y%m%d%H%M%S", then ".bmp". A name too long for the file system is shortened and
// followed by "~" and a digest of the whole name, so that two long names still differ.
QString thumbnailFileName(const QString& watermarkName, const QDateTime& created);

// Full path of a new thumbnail in the images folder.
QString thumbnailPath(const QString& imagesFolder, const QString& watermarkName,
                      const QDateTime& created);

// Deletes a watermark's thumbnail file, but only when it lies inside the images folder: a list
// file from elsewhere may name any path. True when a file was deleted.
bool deleteThumbnailFile(const QString& thumbnailPath, const QString& imagesFolder);

}  // namespace vellora
