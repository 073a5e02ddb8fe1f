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

// Levels 0..2: even runs left to right, odd right to left.
std::vector<int> resolvedLevels(const std::vector<QChar::Direction>& classes, int paragraph) {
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
    const auto levels = resolvedLevels(classes, paragraphLevel(classes));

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
