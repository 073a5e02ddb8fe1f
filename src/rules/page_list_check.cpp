#include "rules/page_list_check.h"

namespace vellora {

namespace {

// Page numbers longer than this cannot name a page of any document.
constexpr qsizetype kLongestNumber = 9;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Reads one end of an entry, "n" or "-n", at `pos`; false when there is none or it is 0 or too
// long.
bool readEnd(QStringView entry, qsizetype& pos) {
    if (pos < entry.size() && entry[pos] == u'-') ++pos;
    const qsizetype digitsStart = pos;
    bool nonZero = false;
    while (pos < entry.size() && isDigit(entry[pos])) {
        nonZero = nonZero || entry[pos] != u'0';
        ++pos;
    }
    const qsizetype digits = pos - digitsStart;
    return digits > 0 && digits <= kLongestNumber && nonZero;
}

bool entryIsValid(QStringView entry) {
    qsizetype pos = 0;
    if (!readEnd(entry, pos)) return false;
    if (pos == entry.size()) return true;
    if (entry[pos] != u'-') return false;
    ++pos;
    return readEnd(entry, pos) && pos == entry.size();
}

}  // namespace

bool acceptsPageListCharacter(QChar c) {
    return isDigit(c) || c == u',' || c == u'-';
}

PageListCheck checkPageList(const QString& text) {
    if (text.trimmed().isEmpty()) return {};
    bool anyPage = false;
    qsizetype entryStart = 0;
    while (entryStart <= text.size()) {
        qsizetype entryEnd = text.indexOf(u',', entryStart);
        if (entryEnd < 0) entryEnd = text.size();
        qsizetype start = entryStart;
        while (start < entryEnd && text[start].isSpace()) ++start;
        const QStringView entry = QStringView(text).mid(start, entryEnd - start).trimmed();
        if (!entry.isEmpty()) {
            if (!entryIsValid(entry)) {
                return {false, static_cast<int>(start), static_cast<int>(entry.size())};
            }
            anyPage = true;
        }
        entryStart = entryEnd + 1;
    }
    if (!anyPage) return {false, 0, static_cast<int>(text.size())};
    return {};
}

}  // namespace vellora
