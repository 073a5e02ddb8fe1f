/*
 * Writes PNG files for tests: a real single-colour picture saved by Qt, or a hand-built file whose
 * chunks declare a large size but carry only one tiny compressed row.
 */
#include "support/large_pictures.h"

#include <QFile>
#include <QImage>
#include <QtEndian>

#include <array>

namespace vellora::test {

namespace {

// Bitwise CRC-32 as PNG chunks carry it; 0u - (crc & 1u) is all ones when the low bit is set, so
// the polynomial is applied only then.
quint32 crc32(const QByteArray& bytes) {
    quint32 crc = 0xFFFFFFFFu;
    for (const char c : bytes) {
        crc ^= static_cast<unsigned char>(c);
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

QByteArray bigEndian(quint32 value) {
    std::array<char, 4> bytes{};
    qToBigEndian(value, bytes.data());
    return QByteArray(bytes.data(), 4);
}

QByteArray chunk(const char* type, const QByteArray& data) {
    // The length counts the data only, while the CRC covers type and data, as a PNG chunk needs.
    const QByteArray typed = QByteArray(type) + data;
    return bigEndian(quint32(data.size())) + typed + bigEndian(crc32(typed));
}

}  // namespace

void writeLargePng(const QString& path, const QColor& colour, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
}

void writePngHeader(const QString& path, int width, int height) {
    // 8-bit RGB, no interlace.
    const QByteArray header = bigEndian(quint32(width)) + bigEndian(quint32(height)) +
                              QByteArray("\x08\x02\x00\x00\x00", 5);
    QFile file(path);
    // Nothing is written, and nothing reported, when the file cannot be opened.
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write("\x89PNG\r\n\x1a\n");
    file.write(chunk("IHDR", header));
    // The first row's filter byte only (qCompress puts the length before the zlib stream).
    file.write(chunk("IDAT", qCompress(QByteArray(1, '\0')).mid(4)));
    file.write(chunk("IEND", {}));
}

}  // namespace vellora::test
