/*
 * Replaces strftime-style date and time codes in a text with English values taken from a
 * QDateTime, by one literal string replacement per code in a fixed order.
 */
#include "rules/date_time_codes.h"

#include <array>

namespace vellora {

namespace {

constexpr std::array<const char*, 7> kWeekdays = {"Monday", "Tuesday",  "Wednesday", "Thursday",
                                                  "Friday", "Saturday", "Sunday"};
constexpr std::array<const char*, 12> kMonths = {"January",   "February", "March",    "April",
                                                 "May",       "June",     "July",     "August",
                                                 "September", "October",  "November", "December"};

QString twoDigits(int value) {
    return QStringLiteral("%1").arg(value, 2, 10, QLatin1Char('0'));
}

int twelveHour(int hour) {
    const int h = hour % 12;
    return h == 0 ? 12 : h;
}

}  // namespace

QString replaceDateTimeCodes(const QString& text, const QDateTime& now) {
    const QDate date = now.date();
    const QTime time = now.time();
    if (!date.isValid() || !time.isValid()) return text;
    // QDate months run 1..12 and dayOfWeek runs 1 (Monday) to 7, hence the minus one.
    const QString month = QString::fromLatin1(kMonths[date.month() - 1]);
    // Codes match literally and case-sensitively, so "%m" (month) and "%M" (minute) stay apart.
    // "%y" wraps negative years into 0..99: year -5 gives ((-5 % 100) + 100) % 100 = 95.
    const std::pair<const char*, QString> codes[] = {
        {"%A", QString::fromLatin1(kWeekdays[date.dayOfWeek() - 1])},
        {"%B", month},
        {"%b", month.left(3)},
        {"%d", twoDigits(date.day())},
        {"%#d", QString::number(date.day())},
        {"%Y", QString::number(date.year())},
        {"%y", twoDigits(((date.year() % 100) + 100) % 100)},
        {"%#m", QString::number(date.month())},
        {"%m", twoDigits(date.month())},
        {"%M", twoDigits(time.minute())},
        {"%I", twoDigits(twelveHour(time.hour()))},
        {"%#I", QString::number(twelveHour(time.hour()))},
        {"%S", twoDigits(time.second())},
        {"%p", time.hour() < 12 ? QStringLiteral("AM") : QStringLiteral("PM")},
        {"%H", twoDigits(time.hour())},
        {"%#H", QString::number(time.hour())},
    };
    QString result = text;
    // Later codes would also match text made by earlier values, but no value here contains "%".
    for (const auto& [code, value] : codes) result.replace(QLatin1String(code), value);
    return result;
}

}  // namespace vellora
