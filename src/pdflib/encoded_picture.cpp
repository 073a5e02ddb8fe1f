/*
 * Turns a picture file into stream data for a PDF image. A JPEG whose frame header shows one or
 * three components is copied as it is, with its size taken from that header. Any other picture is
 * decoded, and its pixels are deflated row by row into grey or RGB data plus an optional alpha
 * mask. load fills every field; maskOutRange later rereads the file from path and gives null
 * unless the decoded size still matches width and height.
 */
#include "encoded_picture.h"

#include <QBuffer>
#include <QImage>
#include <QImageReader>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/Pl_Flate.hh>

#include <algorithm>
#include <vector>

#include "pdflib/picture_reading.h"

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
    // A JPEG must start with the FF D8 marker; anything else returns components 0, so the caller
    // falls back to decoding.
    if (n < 4 || p[0] != 0xFF || p[1] != 0xD8) return info;
    qsizetype i = 2;
    while (i + 4 <= n) {
        if (p[i] != 0xFF) return info;
        const unsigned char marker = p[i + 1];
        // Extra FF bytes before a marker are fill; stepping one byte lines the next pair up as FF
        // and marker.
        if (marker == 0xFF) {
            ++i;
            continue;
        }
        // The big-endian segment length counts its own two bytes but not the marker's, hence the
        // later step of 2 + length.
        const int length = (p[i + 2] << 8) | p[i + 3];
        // Frame headers are markers C0 to CF except C4, C8 and CC, which are other kinds of
        // segment in that range.
        const bool frame = (marker >= 0xC0 && marker <= 0xCF) && marker != 0xC4 && marker != 0xC8 &&
                           marker != 0xCC;
        if (frame) {
            // The frame header holds the precision at i+4, the height at i+5..6, the width at
            // i+7..8 and the component count at i+9, so ten bytes from i are needed.
            if (i + 10 > n) return info;
            info.height = (p[i + 5] << 8) | p[i + 6];
            info.width = (p[i + 7] << 8) | p[i + 8];
            info.components = p[i + 9];
            return info;
        }
        // Reaching the end of the image or the start of scan data before any frame header leaves
        // no size to report.
        if (marker == 0xD9 || marker == 0xDA) return info;
        i += 2 + length;
    }
    return info;
}

// Flate compression fed a row at a time, so that no second copy of the pixels is made.
class Deflater {
  public:
    // m_flate writes into m_buffer, which works only because m_buffer is declared first and so is
    // constructed before it.
    Deflater() : m_buffer("picture"), m_flate("picture deflate", &m_buffer, Pl_Flate::a_deflate) {}
    void write(const unsigned char* data, size_t size) {
        m_flate.write(const_cast<unsigned char*>(data), size);
    }
    // Call once, after every row is written; finishing flushes the compressor's remaining output
    // into the buffer.
    std::shared_ptr<Buffer> finish() {
        m_flate.finish();
        return m_buffer.getBufferSharedPointer();
    }

  private:
    Pl_Buffer m_buffer;
    Pl_Flate m_flate;
};

std::shared_ptr<Buffer> deflate(const char* data, size_t size) {
    Deflater deflater;
    deflater.write(reinterpret_cast<const unsigned char*>(data), size);
    return deflater.finish();
}

std::shared_ptr<Buffer> copyOf(const QByteArray& bytes) {
    auto buffer = std::make_shared<Buffer>(static_cast<size_t>(bytes.size()));
    std::copy(bytes.begin(), bytes.end(), buffer->getBuffer());
    return buffer;
}

// Stores the decoded pixels: grey or RGB rows, and the transparency as a mask when any pixel
// has some. The image is converted in place, where Qt can, rather than copied.
void encodePixels(QImage image, EncodedPicture& picture) {
    picture.width = image.width();
    picture.height = image.height();
    picture.filter = "/FlateDecode";
    const size_t width = static_cast<size_t>(image.width());
    // Grayscale8 rows can be padded, so each row is written as exactly width bytes rather than the
    // whole scan line.
    if (image.isGrayscale() && !image.hasAlphaChannel()) {
        image.convertTo(QImage::Format_Grayscale8);
        Deflater grey;
        for (int y = 0; y < image.height(); ++y) grey.write(image.constScanLine(y), width);
        picture.colourSpace = "/DeviceGray";
        picture.data = grey.finish();
        return;
    }
    image.convertTo(QImage::Format_ARGB32);
    Deflater colour, alpha;
    // Three bytes per pixel for the colour rows and one for the mask, both reused for every row.
    std::vector<unsigned char> rgbRow(width * 3), alphaRow(width);
    bool transparent = false;
    for (int y = 0; y < image.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(image.constScanLine(y));
        for (size_t x = 0; x < width; ++x) {
            rgbRow[3 * x] = static_cast<unsigned char>(qRed(line[x]));
            rgbRow[3 * x + 1] = static_cast<unsigned char>(qGreen(line[x]));
            rgbRow[3 * x + 2] = static_cast<unsigned char>(qBlue(line[x]));
            alphaRow[x] = static_cast<unsigned char>(qAlpha(line[x]));
            // Set by any pixel below 255; a fully opaque picture keeps no mask.
            transparent = transparent || alphaRow[x] != 255;
        }
        colour.write(rgbRow.data(), rgbRow.size());
        alpha.write(alphaRow.data(), alphaRow.size());
    }
    picture.colourSpace = "/DeviceRGB";
    picture.data = colour.finish();
    std::shared_ptr<Buffer> mask = alpha.finish();
    // Otherwise alpha stays null, which readers of EncodedPicture take as opaque.
    if (transparent) picture.alpha = mask;
}

}  // namespace

std::shared_ptr<const EncodedPicture> EncodedPicture::load(const QString& path, QString& error) {
    QByteArray bytes;
    QString why;
    if (!readPictureBytes(path, bytes, why)) {
        error = QStringLiteral("Cannot open the picture %1: %2").arg(path, why);
        return nullptr;
    }
    auto picture = std::make_shared<EncodedPicture>();
    picture->path = path;
    const auto refuse = [&](const QString& reason) {
        error = QStringLiteral("Cannot read the picture %1: %2").arg(path, reason);
        return nullptr;
    };

    const JpegInfo jpeg = readJpegInfo(bytes);
    // Only grey and RGB JPEGs are kept as they are; other component counts, such as four, are
    // decoded and stored as RGB pixels.
    if ((jpeg.components == 1 || jpeg.components == 3) && jpeg.width > 0 && jpeg.height > 0) {
        // The size limit is checked on the header's numbers before any decoding.
        if (!isAcceptedPictureSize(QSize(jpeg.width, jpeg.height), why)) return refuse(why);
        // Checked without decoding the whole picture; readers decode it when they show it.
        QBuffer device(&bytes);
        device.open(QIODevice::ReadOnly);
        QImageReader reader(&device, "jpeg");
        // canRead looks only at the start of the data, so a JPEG damaged further on can still be
        // accepted here.
        if (!reader.canRead()) return refuse(QStringLiteral("damaged JPEG data"));
        picture->width = jpeg.width;
        picture->height = jpeg.height;
        picture->colourSpace = jpeg.components == 1 ? "/DeviceGray" : "/DeviceRGB";
        picture->filter = "/DCTDecode";
        picture->data = copyOf(bytes);
        return picture;
    }

    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    QImage image = readPicture(&device, why);
    if (image.isNull()) return refuse(why);
    device.close();
    bytes.clear();  // the file's bytes are no longer needed while the pixels are encoded
    encodePixels(std::move(image), *picture);
    return picture;
}

std::shared_ptr<Buffer> EncodedPicture::maskOutRange(const std::array<int, 6>& range) const {
    QString why;
    // The file is decoded again on each call; an unreadable file yields a null image whose size of
    // 0 fails the check below.
    const QImage image = readPictureFile(path, why).convertToFormat(QImage::Format_ARGB32);
    if (image.width() != width || image.height() != height) return nullptr;
    // Lossy JPEG data shifts flat colours by a few levels; allow for that.
    const int slack = filter == "/DCTDecode" ? 8 : 0;
    // For example, with a DCT picture and a red range of 250..255, red values from 242 to 263
    // count as within.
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
            // Pixels in the range become fully transparent; the others keep their own alpha, 255
            // for an opaque picture.
            mask[at] = static_cast<char>(hidden ? 0 : qAlpha(c));
        }
    }
    return deflate(mask.data(), mask.size());
}

}  // namespace vellora
