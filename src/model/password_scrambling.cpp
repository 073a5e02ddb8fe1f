/*
 * Scrambling and unscrambling walk a 16-bit key that each step derives from the current key and
 * the output byte, so both sides must start from the same key and keep the character order.
 */
#include "model/password_scrambling.h"

namespace vellora {

namespace {

constexpr quint16 nextKey(unsigned value, quint16 key) {
    return quint16((value + key) * 52845u + 22719u);
}

}  // namespace

QString ScramblePassword(const QString& password, quint16 key) {
    QString out;
    out.reserve(password.size() * 2);
    quint16 k = key;
    for (QChar c : password) {
        const unsigned e = c.unicode() ^ (k >> 8);
        const unsigned v = e & 0xFF;
        // v is 0..255, so the first letter falls in A..J; v = 53 gives 'C' then 'B'.
        out += QChar(char16_t(u'A' + v / 26));
        out += QChar(char16_t(u'A' + v % 26));
        k = nextKey(v, k);
    }
    return out;
}

QString UnscramblePassword(const QString& scrambled, quint16 key) {
    QString out;
    out.reserve(scrambled.size() / 2);
    quint16 k = key;
    for (qsizetype i = 0; i + 1 < scrambled.size(); i += 2) {
        // Letters outside 'A'..'Z' are not ours; the arithmetic still gives a defined byte.
        const unsigned v =
            unsigned((scrambled[i].unicode() - u'A') * 26 + (scrambled[i + 1].unicode() - u'A')) &
            0xFFFF;
        out += QChar(char16_t((v ^ (k >> 8)) & 0xFF));
        k = nextKey(v, k);
    }
    return out;
}

}  // namespace vellora
