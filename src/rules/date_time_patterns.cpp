/*
 * Turns date and time patterns of letter tokens into strftime formats by ordered literal
 * replacement, and maps the stored date and time choices to formats. Date and time tokens run in
 * separate passes, and dateTimePatternToFormat runs the date pass and then the time pass on one
 * text.
 */
#include "rules/date_time_patterns.h"

#include <utility>

namespace vellora {

namespace {

using Replacement = std::pair<const char*, const char*>;

// "%temp" keeps "dd" and "HH" from being caught by the one-letter tokens that follow them.
constexpr Replacement kDateTokens[] = {
    {"MMMM", "%B"},  {"MMM", "%b"}, {"MM", "%m"},    {"M", "%#m"},   {"dddd", "%A"},
    {"dd", "%temp"}, {"d", "%#d"},  {"%temp", "%d"}, {"yyyy", "%Y"}, {"yy", "%y"},
};

// Longer tokens come before their prefixes: "tt" becomes a full code string before "t" could catch
// its letters.
constexpr Replacement kTimeTokens[] = {
    {"tt", "%#I:%M:%S %p"}, {"t", "%#I:%M %p"}, {"HH", "%temp"}, {"H", "%#H"},
    {"%temp", "%H"},        {"mm", "%M"},       {"ss", "%S"},
};

template <std::size_t N>
QString replaceTokens(QString text, const Replacement (&tokens)[N]) {
    // Each token is replaced throughout the text before the next one runs, so later tokens also
    // see the codes that earlier ones produced.
    for (const auto& [token, code] : tokens)
        text.replace(QLatin1String(token), QLatin1String(code));
    return text;
}

}  // namespace

const QStringList& customDatePatterns() {
    // Function-local statics are built once, on the first call, and shared by every caller.
    static const QStringList patterns = {
        QStringLiteral("M\"/\"d\"/\"yyyy"),    QStringLiteral("M\"/\"d\"/\"yy"),
        QStringLiteral("MM\"/\"dd\"/\"yyyy"),  QStringLiteral("MM\"/\"dd\"/\"yy"),
        QStringLiteral("yyyy-MM-dd"),          QStringLiteral("dd-MMM-yy"),
        QStringLiteral("dddd, MMMM dd, yyyy"), QStringLiteral("MMMM dd, yyyy"),
        QStringLiteral("dddd, dd MMMM, yyyy"), QStringLiteral("dd MMMM, yyyy"),
    };
    return patterns;
}

const QStringList& customTimePatterns() {
    static const QStringList patterns = {QStringLiteral("t"), QStringLiteral("tt"),
                                         QStringLiteral("H:mm:ss"), QStringLiteral("HH:mm:ss")};
    return patterns;
}

QString datePatternToFormat(const QString& pattern) {
    // For example, M"/"d"/"yyyy becomes %#m/"/"%#d... and, once the quotes go, "%#m/%#d/%Y".
    return replaceTokens(pattern, kDateTokens).remove(u'"');
}

QString timePatternToFormat(const QString& pattern) {
    return replaceTokens(pattern, kTimeTokens);
}

QString dateTimePatternToFormat(const QString& pattern) {
    // Date tokens go first, and no date token uses H, m, s or t, so "HH:mm" in a mixed group
    // reaches the time pass intact.
    return timePatternToFormat(datePatternToFormat(pattern));
}

QString dateFormatForChoice(int choice, const QString& customPattern) {
    switch (choice) {
        case kShortDate:
            return QString::fromUtf16(kShortDateFormat);
        case kCustomDate:
            return datePatternToFormat(customPattern);
        default:
            return QString::fromUtf16(kLongDateFormat);
    }
}

QString timeFormatForChoice(int choice, const QString& customPattern) {
    if (choice == kCustomTime) return timePatternToFormat(customPattern);
    return QString::fromUtf16(kSystemTimeFormat);
}

}  // namespace vellora
