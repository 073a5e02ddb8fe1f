#include "pdf_image.h"

#include "stored_stream.h"

#include <QFile>
#include <QImageReader>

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

}  // namespace

PdfImage PdfImage::fromFile(QPDF& pdf, const QString& path, QString& error) {
    PdfImage image;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("Cannot open the picture %1: %2").arg(path, file.errorString());
        return image;
    }
    const QByteArray bytes = file.readAll();
    QImage decoded;
    decoded.loadFromData(bytes);
    if (decoded.isNull()) {
        error = QStringLiteral("Cannot read the picture %1: not a supported image").arg(path);
        return image;
    }
    image.pixels_ = decoded;
    const JpegInfo jpeg = readJpegInfo(bytes);
    if (jpeg.components == 1 || jpeg.components == 3) {
        // Kept compressed as it is; readers decode baseline and progressive JPEG alike.
        image.jpeg_ = true;
        image.width_ = jpeg.width;
        image.height_ = jpeg.height;
        image.colourSpace_ = jpeg.components == 1 ? "/DeviceGray" : "/DeviceRGB";
        image.data_.assign(bytes.constData(), static_cast<size_t>(bytes.size()));
    } else {
        image.width_ = decoded.width();
        image.height_ = decoded.height();
        const bool grey = decoded.isGrayscale() && !decoded.hasAlphaChannel();
        const QImage converted =
            decoded.convertToFormat(grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
        const int rowBytes = image.width_ * (grey ? 1 : 3);
        image.data_.reserve(static_cast<size_t>(rowBytes) * image.height_);
        for (int y = 0; y < image.height_; ++y) {
            image.data_.append(reinterpret_cast<const char*>(converted.constScanLine(y)),
                               static_cast<size_t>(rowBytes));
        }
        image.colourSpace_ = grey ? "/DeviceGray" : "/DeviceRGB";
        if (hasTransparency(decoded)) {
            const QImage alpha = decoded.convertToFormat(QImage::Format_Alpha8);
            for (int y = 0; y < image.height_; ++y) {
                image.alpha_.append(reinterpret_cast<const char*>(alpha.constScanLine(y)),
                                    image.width_);
            }
        }
    }
    image.xobject_ = image.makeXObject(pdf, image.alpha_.isEmpty() ? nullptr : &image.alpha_);
    return image;
}

// Marks a stream as an 8-bit image of the given size and colour space.
static void describeImage(QPDFObjectHandle stream, int width, int height,
                          const std::string& space) {
    QPDFObjectHandle dict = stream.getDict();
    dict.replaceKey("/Type", QPDFObjectHandle::newName("/XObject"));
    dict.replaceKey("/Subtype", QPDFObjectHandle::newName("/Image"));
    dict.replaceKey("/Width", QPDFObjectHandle::newInteger(width));
    dict.replaceKey("/Height", QPDFObjectHandle::newInteger(height));
    dict.replaceKey("/BitsPerComponent", QPDFObjectHandle::newInteger(8));
    dict.replaceKey("/ColorSpace", QPDFObjectHandle::newName(space));
}

QPDFObjectHandle PdfImage::makeXObject(QPDF& pdf, const QByteArray* alpha) const {
    QPDFObjectHandle stream = pdf.newStream();
    if (jpeg_) {
        stream.replaceStreamData(data_, QPDFObjectHandle::newName("/DCTDecode"),
                                 QPDFObjectHandle::newNull());
    } else {
        storeStreamData(stream, data_);
    }
    describeImage(stream, width_, height_, colourSpace_);
    if (alpha != nullptr) {
        QPDFObjectHandle mask = newStoredStream(
            pdf, std::string(alpha->constData(), static_cast<size_t>(alpha->size())));
        describeImage(mask, width_, height_, "/DeviceGray");
        stream.getDict().replaceKey("/SMask", mask);
    }
    return stream;
}

QPDFObjectHandle PdfImage::xobject(QPDF& pdf) {
    if (!hasMask_) return xobject_;
    auto known = masked_.find(maskRange_);
    if (known != masked_.end()) return known->second;

    // Lossy JPEG data shifts flat colours by a few levels; allow for that.
    const int slack = jpeg_ ? 8 : 0;
    const QImage rgb = pixels_.convertToFormat(QImage::Format_ARGB32);
    QByteArray alpha(static_cast<qsizetype>(width_) * height_, char(255));
    const int w = std::min(width_, rgb.width()), h = std::min(height_, rgb.height());
    for (int y = 0; y < h; ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < w; ++x) {
            const QRgb c = line[x];
            const bool inRange =
                qRed(c) >= maskRange_[0] - slack && qRed(c) <= maskRange_[1] + slack &&
                qGreen(c) >= maskRange_[2] - slack && qGreen(c) <= maskRange_[3] + slack &&
                qBlue(c) >= maskRange_[4] - slack && qBlue(c) <= maskRange_[5] + slack;
            const qsizetype at = static_cast<qsizetype>(y) * width_ + x;
            const int own = alpha_.isEmpty() ? 255 : static_cast<unsigned char>(alpha_[at]);
            alpha[at] = static_cast<char>(inRange ? 0 : own);
        }
    }
    QPDFObjectHandle masked = makeXObject(pdf, &alpha);
    masked_.emplace(maskRange_, masked);
    return masked;
}

}  // namespace vellora
