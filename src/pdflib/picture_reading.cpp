#include "pdflib/picture_reading.h"

#include <QBuffer>
#include <QImageReader>

#include "pdflib/regular_file_reading.h"

namespace vellora {

namespace {

// Qt refuses to decode anything over its own allocation limit (128 MB, less than a 600 dpi A4
// scan takes). Raised once before main, while no reader runs: pictures are checked against the
// program's bound before they are decoded, and the limit stays as a guard for headers that lie.
// 8 bytes a pixel covers the widest format a decoder makes (16 bits a channel with alpha).
void raiseDecodingLimit() {
    QImageReader::setAllocationLimit(int(kLargestPicturePixels * 8 >> 20));
}
Q_CONSTRUCTOR_FUNCTION(raiseDecodingLimit)

}  // namespace

bool isAcceptedPictureSize(const QSize& size, QString& why) {
    if (!size.isValid() || size.isEmpty()) {
        why = QStringLiteral("not a supported image");
        return false;
    }
    if (qint64(size.width()) * size.height() > kLargestPicturePixels) {
        why = QStringLiteral("%1 x %2 pixels, more than the %3 million a picture may have")
                  .arg(size.width())
                  .arg(size.height())
                  .arg(kLargestPicturePixels / 1000000);
        return false;
    }
    return true;
}

QImage readPicture(QIODevice* device, QString& why, const QSize& fitInto) {
    QImageReader reader(device);
    reader.setAutoTransform(false);  // as JPEG data is stored: no EXIF turn either way
    const QSize size = reader.size();
    if (!isAcceptedPictureSize(size, why)) return {};
    if (fitInto.isValid()) {
        reader.setScaledSize(size.scaled(fitInto, Qt::KeepAspectRatio).expandedTo(QSize(1, 1)));
    }
    QImage image = reader.read();
    if (image.isNull()) why = QStringLiteral("damaged or unsupported image data");
    return image;
}

bool readPictureBytes(const QString& path, QByteArray& bytes, QString& why) {
    return readRegularFile(path, kLargestPictureFileBytes, bytes, why);
}

QImage readPictureFile(const QString& path, QString& why) {
    QByteArray bytes;
    if (!readPictureBytes(path, bytes, why)) return {};
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    return readPicture(&device, why);
}

QSize stampablePictureSize(const QString& path, QString& why) {
    QByteArray bytes;
    if (!readPictureBytes(path, bytes, why)) return {};
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    const QSize size = QImageReader(&device).size();
    device.seek(0);
    // A small copy proves the data decodes; the run decodes the whole picture.
    if (readPicture(&device, why, QSize(64, 64)).isNull()) return {};
    return size;
}

}  // namespace vellora
