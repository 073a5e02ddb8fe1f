#include "rules/date_time_text.h"

#include "rules/date_time_codes.h"
#include "rules/date_time_patterns.h"

namespace vellora {

QString expandDateTimeText(const QString& text, const QDateTime& now) {
    QString result = text;
    qsizetype from = 0;
    while (true) {
        const qsizetype open = result.indexOf(u'{', from);
        if (open < 0) break;
        const qsizetype close = result.indexOf(u'}', open + 1);
        if (close < 0) break;
        const QString group = result.mid(open + 1, close - open - 1);
        const QString expanded = replaceDateTimeCodes(dateTimePatternToFormat(group), now);
        result.replace(open, close - open + 1, expanded);
        // Continue after the expansion so that braces it may produce are never read again.
        from = open + expanded.size();
    }
    return result;
}

}  // namespace vellora
