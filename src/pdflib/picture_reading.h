#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <QtGlobal>

class QIODevice;

namespace vellora {

// The largest picture stamped. A PDF image may be of any size, so the bound is the memory its
// pixels take while they are encoded: 2^28 pixels (16384 x 16384, or a 600 dpi scan of A2)
// decode into 1 GB. Larger pictures are refused everywhere alike: by the editor, the preview
// and the run.
inline constexpr qint64 kLargestPicturePixels = qint64(1) << 28;
// The largest picture file read: an uncompressed picture of the largest size, with room to
// spare. Nothing longer is read into memory.
inline constexpr qint64 kLargestPictureFileBytes = qint64(1) << 30;

// Whether a picture of that pixel size is stamped; false with the reason otherwise.
bool isAcceptedPictureSize(const QSize& size, QString& why);

// The picture decoded, with Qt's own allocation limit raised to the program's bound; null with
// the reason when it cannot be read or is larger than the program accepts (known from its
// header, before any pixel is decoded). `fitInto`, when
// given, decodes a copy scaled down into that size.
QImage readPicture(QIODevice* device, QString& why, const QSize& fitInto = {});

// The bytes of a picture file: only a regular file (a link followed to one) of at most
// kLargestPictureFileBytes is read. False with the reason otherwise.
bool readPictureBytes(const QString& path, QByteArray& bytes, QString& why);

// A picture file decoded whole, read as readPictureBytes reads it; null with the reason.
QImage readPictureFile(const QString& path, QString& why);

// Whether the file can be stamped as a picture, and its pixel size: decodes a small copy only.
// Empty with the reason when it cannot.
QSize stampablePictureSize(const QString& path, QString& why);

}  // namespace vellora
