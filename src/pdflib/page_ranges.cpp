/*
 * Turns a comma-separated range text into page numbers, keeping each part's order and any repeats.
 * A part is one number or two joined by '-'. Parts with more than one '-', an empty end or a
 * non-number add nothing, so "-3" and "1-2-3" are skipped.
 */
#include "page_ranges.h"

#include <QStringList>

#include <algorithm>

namespace vellora {

std::vector<int> parsePageRanges(const QString& ranges, int pageCount) {
    std::vector<int> pages;
    for (const QString& part : ranges.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        const QStringList ends = part.trimmed().split(QLatin1Char('-'));
        bool okFirst = false, okLast = false;
        const int first = ends.value(0).trimmed().toInt(&okFirst);
        const int last = ends.size() == 2 ? ends.value(1).trimmed().toInt(&okLast) : first;
        if (!okFirst || (ends.size() == 2 && !okLast) || ends.size() > 2) continue;
        // Only the part of the range inside the document is walked, however far its ends lie.
        const int low = std::max(std::min(first, last), 1);
        // For "9-7" with pageCount 8, low is 7 and high is 8, and the backward walk gives 8, 7.
        const int high = std::min(std::max(first, last), pageCount);
        if (last >= first) {
            for (int n = low; n <= high; ++n) pages.push_back(n);
        } else {
            for (int n = high; n >= low; --n) pages.push_back(n);
        }
    }
    return pages;
}

}  // namespace vellora
