#include "encoded_picture.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QImageReader>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>

#include <algorithm>

namespace vellora {

namespace {

struct JpegInfo {
    int width = 0;
    int height = 0;
    int components = 0;
};

// Reads the frame header of a JPEG file; components 0 when it is not a usable JPEG.
JpegInfo readJpegInfo(const QByteArray& data) {
    JpegInfo info;
    const auto* p = reinterpret_cast<const unsigned char*>(data.constData());
    const qsizetype n = data.size();
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return info;
    qsizetype i = 2;
    while (i + 4 <= n) {
        if (p[i] != 0xFF) return info;
        const unsigned char marker = p[i + 1];
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        const int length = (p[i + 2] << 8) | p[i + 3];
        const bool frame = (marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (frame) {
            if (i + 10 > n) return info;
            info.height = (p[i + 5] << 8) | p[i + 6];
            info.width = (p[i + 7] << 8) | p[i + 8];
            info.components = p[i + 9];
            return info;
        }
        if (marker == 0xD9 || marker == 0xDA) return info;
        i += 2 + length;
    }
    return info;
}

std::shared_ptr<Buffer> deflate(const char* data, size_t size) {
    Pl_Buffer buffer("picture");
    Pl_Flate flate("picture deflate", &buffer, Pl_Flate::a_deflate);
    flate.write(reinterpret_cast<const unsigned char*>(data), size);
    flate.finish();
    return buffer.getBufferSharedPointer();
}

std::shared_ptr<Buffer> copyOf(const QByteArray& bytes) {
    auto buffer = std::make_shared<Buffer>(static_cast<size_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer->getBuffer());
    return buffer;
}

// Rows of the image's pixels without padding, 8 bits per component.
QByteArray packedRows(const QImage& image, int bytesPerPixel) {
    QByteArray rows;
    const int rowBytes = image.width() * bytesPerPixel;
    rows.reserve(static_cast<qsizetype>(rowBytes) * image.height());
    for (int y = 0; y < image.height(); ++y) {
        rows.append(reinterpret_cast<const char*>(image.constScanLine(y)), rowBytes);
    }
    return rows;
}

bool hasTransparency(const QImage& image) {
    if (!image.hasAlphaChannel()) return false;
    const QImage argb = image.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < argb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(argb.constScanLine(y));
        for (int x = 0; x < argb.width(); ++x) {
            if (qAlpha(line[x]) != 255) return true;
        }
    }
    return false;
}

QImage decode(const QString& path) {
    QImageReader reader(path);
    reader.setAutoTransform(false);  // as the JPEG data is stored: no EXIF turn either way
    return reader.read();
}

}  // namespace

std::shared_ptr<const EncodedPicture> EncodedPicture::load(const QString& path, QString& error) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open the picture %1: %2").arg(path, file.errorString());
        return nullptr;
    }
    const QByteArray bytes = file.readAll();
    auto picture = std::make_shared<EncodedPicture>();
    picture->path = path;

    const JpegInfo jpeg = readJpegInfo(bytes);
    if ((jpeg.components == 1 || jpeg.components == 3) && jpeg.width > 0 && jpeg.height > 0) {
        // Checked without decoding the whole picture; readers decode it when they show it.
        QBuffer device;
        device.setData(bytes);
        QImageReader reader(&device, "jpeg");
        if (!reader.canRead()) {
            error = QStringLiteral("Cannot read the picture %1: damaged JPEG data").arg(path);
            return nullptr;
        }
        picture->width = jpeg.width;
        picture->height = jpeg.height;
        picture->colourSpace = jpeg.components == 1 ? "/DeviceGray" : "/DeviceRGB";
        picture->filter = "/DCTDecode";
        picture->data = copyOf(bytes);
        return picture;
    }

    QImage image;
    image.loadFromData(bytes);
    if (image.isNull() || image.width() < 1 || image.height() < 1) {
        error = QStringLiteral("Cannot read the picture %1: not a supported image").arg(path);
        return nullptr;
    }
    const bool grey = image.isGrayscale() && !image.hasAlphaChannel();
    const QByteArray rows = grey ? packedRows(image.convertToFormat(QImage::Format_Grayscale8), 1)
                                 : packedRows(image.convertToFormat(QImage::Format_RGB888), 3);
    picture->width = image.width();
    picture->height = image.height();
    picture->colourSpace = grey ? "/DeviceGray" : "/DeviceRGB";
    picture->filter = "/FlateDecode";
    picture->data = deflate(rows.constData(), static_cast<size_t>(rows.size()));
    if (hasTransparency(image)) {
        const QByteArray alpha = packedRows(image.convertToFormat(QImage::Format_Alpha8), 1);
        picture->alpha = deflate(alpha.constData(), static_cast<size_t>(alpha.size()));
    }
    return picture;
}

std::shared_ptr<Buffer> EncodedPicture::maskOutRange(const std::array<int, 6>& range) const {
    const QImage image = decode(path).convertToFormat(QImage::Format_ARGB32);
    if (image.width() != width || image.height() != height) return nullptr;
    // Lossy JPEG data shifts flat colours by a few levels; allow for that.
    const int slack = filter == "/DCTDecode" ? 8 : 0;
    const auto within = [&](int value, int low, int high) {
        return value >= low - slack && value <= high + slack;
    };
    std::string mask(static_cast<size_t>(width) * static_cast<size_t>(height), '\0');
    size_t at = 0;
    for (int y = 0; y < height; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (int x = 0; x < width; ++x, ++at) {
            const QRgb c = line[x];
            const bool hidden = within(qRed(c), range[0], range[1]) &&
                                within(qGreen(c), range[2], range[3]) &&
                                within(qBlue(c), range[4], range[5]);
            mask[at] = static_cast<char>(hidden ? 0 : qAlpha(c));
        }
    }
    return deflate(mask.data(), mask.size());
}

}  // namespace vellora
