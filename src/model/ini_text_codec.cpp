/*
 * Turns an INI file's raw bytes into text: a UTF-16 byte order mark picks that encoding, otherwise
 * the bytes (minus any UTF-8 mark) are tried as strict UTF-8 and, on any error, read whole through
 * the Windows-1252 table.
 */
#include "model/ini_text_codec.h"

#include <QStringDecoder>

namespace vellora {

namespace {

// Windows-1252 characters 0x80..0x9F; the five unassigned bytes map to the C1 controls as the
// platform's own conversion does.
constexpr char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

bool startsWith(const QByteArray& bytes, std::initializer_list<unsigned char> prefix) {
    if (bytes.size() < qsizetype(prefix.size())) return false;
    qsizetype i = 0;
    for (unsigned char c : prefix)
        if (static_cast<unsigned char>(bytes[i++]) != c) return false;
    return true;
}

}  // namespace

QString decodeWindows1252(const QByteArray& bytes) {
    QString out;
    out.resize(bytes.size());
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        const unsigned char b = static_cast<unsigned char>(bytes[i]);
        // Only bytes 0x80..0x9F leave Latin-1: byte 0x80 takes kCp1252High[0], while 0xE9 stays
        // U+00E9.
        out[i] = QChar(b >= 0x80 && b < 0xA0 ? kCp1252High[b - 0x80] : char16_t(b));
    }
    return out;
}

QString decodeIniText(const QByteArray& bytes) {
    if (startsWith(bytes, {0xFF, 0xFE})) {
        QStringDecoder decoder(QStringDecoder::Utf16LE, QStringDecoder::Flag::Stateless);
        return decoder.decode(bytes.mid(2));
    }
    if (startsWith(bytes, {0xFE, 0xFF})) {
        QStringDecoder decoder(QStringDecoder::Utf16BE, QStringDecoder::Flag::Stateless);
        return decoder.decode(bytes.mid(2));
    }
    // The UTF-8 mark is cut first so that the Windows-1252 fallback does not turn it into three
    // characters.
    const QByteArray body = startsWith(bytes, {0xEF, 0xBB, 0xBF}) ? bytes.mid(3) : bytes;
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8.decode(body);
    // One invalid sequence anywhere sends the whole body, not just the bad bytes, to Windows-1252.
    if (!utf8.hasError()) return text;
    return decodeWindows1252(body);
}

}  // namespace vellora
