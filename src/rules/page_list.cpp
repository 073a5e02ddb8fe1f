#include "rules/page_list.h"

#include <algorithm>

namespace vellora {

namespace {

// Numbers beyond any page count are held at this value so that long digit runs cannot overflow.
constexpr int kLargestNumber = 1'000'000'000;

bool isDigit(QChar c) {
    return c >= u'0' && c <= u'9';
}

// Reads the digit run at `pos` and moves `pos` past it.
int readNumber(const QString& text, qsizetype& pos) {
    qint64 value = 0;
    while (pos < text.size() && isDigit(text[pos])) {
        value = std::min<qint64>(kLargestNumber, value * 10 + (text[pos].unicode() - u'0'));
        ++pos;
    }
    return static_cast<int>(value);
}

bool digitAt(const QString& text, qsizetype pos) {
    return pos < text.size() && isDigit(text[pos]);
}

}  // namespace

std::vector<int> parsePageList(const QString& text, int pageCount) {
    if (text.isEmpty()) return {1};
    std::vector<int> pages;
    const auto fromEnd = [pageCount](int n) { return pageCount - n + 1; };
    int lastRead = 0;  // the number a following "-" starts a range from
    qsizetype pos = 0;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (isDigit(c)) {
            lastRead = readNumber(text, pos);
            pages.push_back(lastRead);
            continue;
        }
        if (c != u'-') {
            ++pos;
            continue;
        }
        if (pos > 0 && isDigit(text[pos - 1])) {
            // A range from the number just read. A hyphen with no number after it ends nothing
            // and only separates.
            int last = 0;
            if (digitAt(text, pos + 1)) {
                pos += 1;
                last = readNumber(text, pos);
            } else if (pos + 1 < text.size() && text[pos + 1] == u'-' && digitAt(text, pos + 2)) {
                pos += 2;
                last = fromEnd(readNumber(text, pos));
            } else {
                ++pos;
                continue;
            }
            const int first = lastRead;
            lastRead = last;
            // Pages outside the document would be dropped by the filter anyway; leaving them
            // out bounds the work by the page count whatever numbers the text holds.
            const int low = std::max(std::min(first, last), 1);
            const int high = std::min(std::max(first, last), pageCount);
            for (int page = low; page <= high; ++page) {
                if (page != first) pages.push_back(page);
            }
            continue;
        }
        ++pos;
        if (digitAt(text, pos)) {
            lastRead = fromEnd(readNumber(text, pos));
            pages.push_back(lastRead);
        }
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

std::vector<int> filterPages(const std::vector<int>& pages, int parity, int pageCount) {
    std::vector<int> kept;
    for (const int page : pages) {
        if (parity == kOddPages && page % 2 == 0) continue;
        if (parity == kEvenPages && page % 2 != 0) continue;
        if (page < 1 || page > pageCount) continue;
        if (!kept.empty() && kept.back() == page) continue;
        kept.push_back(page);
    }
    return kept;
}

std::vector<int> selectPages(bool useList, const QString& list, int parity, int pageCount) {
    std::vector<int> pages;
    if (useList) {
        pages = parsePageList(list, pageCount);
    } else {
        for (int page = 1; page <= pageCount; ++page) pages.push_back(page);
    }
    return filterPages(pages, parity, pageCount);
}

QList<int> sourcePageList(int rangeSel, const QString& range, int pageCount) {
    std::vector<int> pages;
    if (rangeSel != 0) {
        pages = selectPages(false, QString(), kAllPages, pageCount);
    } else if (!range.trimmed().isEmpty()) {
        pages = selectPages(true, range, kAllPages, pageCount);
    }
    return QList<int>(pages.begin(), pages.end());
}

}  // namespace vellora
