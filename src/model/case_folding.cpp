/*
 * Folds text for caseless comparison: all-ASCII text only has A to Z lowered, so "Key" gives
 * "key", while any unit at or above 0x80 hands the whole text to QString::toCaseFolded().
 */
#include "model/case_folding.h"

namespace vellora {

QString caseFolded(QStringView text) {
    for (QChar c : text) {
        if (c.unicode() >= 0x80) return text.toString().toCaseFolded();
    }
    QString out(text.size(), Qt::Uninitialized);
    QChar* d = out.data();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t u = text[i].unicode();
        d[i] = QChar(u >= u'A' && u <= u'Z' ? char16_t(u + 32) : u);
    }
    return out;
}

}  // namespace vellora
