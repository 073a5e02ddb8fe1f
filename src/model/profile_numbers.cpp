#include "model/profile_numbers.h"

#include <locale.h>
#include <stdlib.h>

#include <charconv>

namespace vellora {

namespace {

bool isBlank(QChar c) {
    return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n';
}

qsizetype skipBlanks(QStringView text, qsizetype i) {
    while (i < text.size() && isBlank(text[i])) ++i;
    return i;
}

int hexDigit(QChar c) {
    if (c >= u'0' && c <= u'9') return c.unicode() - u'0';
    if (c >= u'a' && c <= u'f') return c.unicode() - u'a' + 10;
    if (c >= u'A' && c <= u'F') return c.unicode() - u'A' + 10;
    return -1;
}

QString formatFixed(double value, int decimals) {
    // snprintf follows LC_NUMERIC, which a Qt application sets from the environment; the files
    // always use '.'. The buffer holds the largest double in fixed notation (309 digits).
    char buf[400];
    const std::to_chars_result r =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    return QString::fromLatin1(buf, r.ptr - buf);
}

}  // namespace

int parseProfileInt(QStringView text) {
    qsizetype i = skipBlanks(text, 0);
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    quint32 value = 0;
    if (i + 1 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X')) {
        for (i += 2; i < text.size() && hexDigit(text[i]) >= 0; ++i)
            value = value * 16u + quint32(hexDigit(text[i]));
    } else {
        for (; i < text.size() && text[i] >= u'0' && text[i] <= u'9'; ++i)
            value = value * 10u + quint32(text[i].unicode() - u'0');
    }
    if (negative) value = 0u - value;
    return int(value);
}

double parseDecimalDouble(QStringView text) {
    // Only ASCII can be part of a number; the conversion stops at anything else. Short numbers,
    // the usual ones, are converted from the stack.
    char shortText[64];
    QByteArray longText;
    qsizetype n = 0;
    while (n < text.size() && text[n].unicode() < 0x80) ++n;
    char* ascii = shortText;
    if (n >= qsizetype(sizeof shortText)) {
        longText.resize(n);
        ascii = longText.data();
    }
    for (qsizetype i = 0; i < n; ++i) ascii[i] = char(text[i].unicode());
    ascii[n] = '\0';
    // The C locale whatever LC_NUMERIC says: the files always use '.'.
    static const locale_t cLocale = newlocale(LC_ALL_MASK, "C", locale_t(0));
    return strtod_l(ascii, nullptr, cLocale);
}

quint64 parseUnsigned64(const QString& text) {
    bool ok = false;
    const quint64 value = text.trimmed().toULongLong(&ok, 10);
    return ok ? value : 0;
}

QString formatFixed5(double value) {
    return formatFixed(value, 5);
}
QString formatFixed7(double value) {
    return formatFixed(value, 7);
}

}  // namespace vellora
