#include "pdflib/fonts/bidi_runs.h"

#include <algorithm>

namespace vellora {
namespace {

bool isStrongRtl(QChar::Direction d) {
    return d == QChar::DirR || d == QChar::DirAL;
}
bool isNumber(QChar::Direction d) {
    return d == QChar::DirEN || d == QChar::DirAN;
}

std::vector<QChar::Direction> directions(const QString& text) {
    std::vector<QChar::Direction> classes(text.size(), QChar::DirON);
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate()) {
            classes[i] = classes[i + 1] =
                QChar::direction(QChar::surrogateToUcs4(text[i], text[i + 1]));
            ++i;
        } else {
            classes[i] = text[i].direction();
        }
    }
    return classes;
}

int paragraphLevel(const std::vector<QChar::Direction>& classes) {
    for (QChar::Direction d : classes) {
        if (d == QChar::DirL) return 0;
        if (isStrongRtl(d)) return 1;
    }
    return 0;
}

// The closing bracket of an opening one, or 0.
char16_t closingBracket(char16_t c) {
    switch (c) {
        case u'(':
            return u')';
        case u'[':
            return u']';
        case u'{':
            return u'}';
        case 0xFD3E:
            return 0xFD3F;  // ornate parentheses
        default:
            return 0;
    }
}

// Pairs of matching brackets, by the offset of the opening one.
std::vector<std::pair<size_t, size_t>> bracketPairs(const QString& text) {
    std::vector<std::pair<size_t, size_t>> pairs;
    std::vector<size_t> open;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (closingBracket(c)) {
            open.push_back(i);
            continue;
        }
        for (size_t depth = open.size(); depth > 0; --depth) {
            if (closingBracket(text[open[depth - 1]].unicode()) == c) {
                pairs.emplace_back(open[depth - 1], i);
                open.resize(depth - 1);
                break;
            }
        }
    }
    std::sort(pairs.begin(), pairs.end());
    return pairs;
}

// Levels 0..2: even runs left to right, odd right to left.
std::vector<int> resolvedLevels(const QString& text, const std::vector<QChar::Direction>& classes,
                                int paragraph) {
    const int leftLevel = paragraph == 0 ? 0 : 2;
    const size_t n = classes.size();
    std::vector<int> levels(n, -1);
    bool afterRtl = paragraph == 1;
    for (size_t i = 0; i < n; ++i) {
        const QChar::Direction d = classes[i];
        if (d == QChar::DirL) {
            levels[i] = leftLevel;
            afterRtl = false;
        } else if (isStrongRtl(d)) {
            levels[i] = 1;
            afterRtl = true;
        } else if (d == QChar::DirAN || (d == QChar::DirEN && (afterRtl || paragraph == 1))) {
            levels[i] = 2;
        } else if (d == QChar::DirEN) {
            levels[i] = 0;
        } else if (d == QChar::DirNSM && i > 0) {
            levels[i] = levels[i - 1];
        }
    }
    // Numbers count as right-to-left when they settle the neutrals around them.
    auto rtlAt = [&](size_t i) {
        return levels[i] % 2 == 1 || (levels[i] == 2 && isNumber(classes[i]));
    };
    // A bracket pair takes the paragraph's direction when its content has text of that direction;
    // else the other direction when its content and the text before it have that one; so
    // "(draft)" inside right-to-left text keeps its brackets around the word.
    for (const auto& [open, close] : bracketPairs(text)) {
        bool inside[2] = {false, false};  // left to right, right to left
        for (size_t i = open + 1; i < close; ++i) {
            if (levels[i] >= 0) inside[rtlAt(i) ? 1 : 0] = true;
        }
        const bool paragraphRtl = paragraph == 1;
        bool rtl;
        if (inside[paragraphRtl ? 1 : 0]) {
            rtl = paragraphRtl;
        } else if (inside[paragraphRtl ? 0 : 1]) {
            bool rtlBefore = paragraphRtl;
            for (size_t i = open; i > 0; --i) {
                if (levels[i - 1] >= 0) {
                    rtlBefore = rtlAt(i - 1);
                    break;
                }
            }
            rtl = rtlBefore;
        } else {
            continue;
        }
        levels[open] = levels[close] = rtl ? 1 : leftLevel;
    }
    for (size_t i = 0; i < n;) {
        if (levels[i] >= 0) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < n && levels[end] < 0) ++end;
        const bool rtlBefore = i == 0 ? paragraph == 1 : rtlAt(i - 1);
        const bool rtlAfter = end == n ? paragraph == 1 : rtlAt(end);
        const bool rtl = rtlBefore == rtlAfter ? rtlBefore : paragraph == 1;
        std::fill(levels.begin() + i, levels.begin() + end, rtl ? 1 : leftLevel);
        i = end;
    }
    // Trailing blanks belong to the paragraph.
    for (size_t i = n; i > 0 && classes[i - 1] == QChar::DirWS; --i) levels[i - 1] = paragraph;
    return levels;
}

}  // namespace

std::vector<DirectionalRun> visualRuns(const QString& text) {
    const auto classes = directions(text);
    const auto levels = resolvedLevels(text, classes, paragraphLevel(classes));

    struct LevelRun {
        DirectionalRun run;
        int level;
    };
    std::vector<LevelRun> runs;
    for (qsizetype i = 0; i < text.size();) {
        qsizetype end = i + 1;
        while (end < text.size() && levels[end] == levels[i]) ++end;
        runs.push_back({{i, end - i, levels[i] % 2 == 1}, levels[i]});
        i = end;
    }
    // From the highest level down to the lowest odd one, reverse every stretch at that level or
    // above.
    for (int level = 2; level >= 1; --level) {
        for (size_t i = 0; i < runs.size();) {
            if (runs[i].level < level) {
                ++i;
                continue;
            }
            size_t end = i;
            while (end < runs.size() && runs[end].level >= level) ++end;
            std::reverse(runs.begin() + i, runs.begin() + end);
            i = end;
        }
    }
    std::vector<DirectionalRun> visual;
    visual.reserve(runs.size());
    for (const LevelRun& r : runs) visual.push_back(r.run);
    return visual;
}

}  // namespace vellora
