#include "page_ranges.h"

#include <QStringList>

namespace vellora {

std::vector<int> parsePageRanges(const QString& ranges, int pageCount) {
    std::vector<int> pages;
    const auto inRange = [pageCount](int n) { return n >= 1 && n <= pageCount; };
    for (const QString& part : ranges.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        bool okFirst = false, okLast = false;
        const int first = ends.value(0).trimmed().toInt(&okFirst);
        const int last = ends.size() == 2 ? ends.value(1).trimmed().toInt(&okLast) : first;
        if (!okFirst || (ends.size() == 2 && !okLast) || ends.size() > 2) continue;
        const int step = last >= first ? 1 : -1;
        for (int n = first;; n += step) {
            if (inRange(n)) pages.push_back(n);
            if (n == last) break;
        }
    }
    return pages;
}

}  // namespace vellora
