/*
 * Tests three layers of date and time text. expandDateTimeText replaces each brace group with the
 * time written in that group's pattern. replaceDateTimeCodes substitutes strftime-like percent
 * codes. The pattern functions translate patterns and the page's date and time choices into those
 * codes. Every expectation uses a fixed time, so the expected strings are exact.
 */
#include <gtest/gtest.h>

#include "qstring_printing.h"

#include <QDateTime>

#include "rules/date_time_codes.h"
#include "rules/date_time_patterns.h"
#include "rules/date_time_text.h"

namespace vellora {
namespace {

// Saturday 5 March 2011.
QDateTime at(int hour, int minute, int second) {
    // Only the time varies between calls; the date is always 5 March 2011.
    return QDateTime(QDate(2011, 3, 5), QTime(hour, minute, second));
}

TEST(DateTimeText, DefaultTextOnFiveMarch2011) {
    // "MM-dd-yy" inside the braces gives month, day and year with two digits each, and the text
    // outside is copied unchanged.
    EXPECT_EQ(expandDateTimeText(QStringLiteral("print at:{MM-dd-yy}"), at(9, 4, 3)),
              QStringLiteral("print at:03-05-11"));
}

TEST(DateTimeText, ExpandsEachBraceGroupInPlace) {
    struct Case {
        QString text;
        QDateTime now;
        QString expected;
    };
    // {t} gives the hour without a leading zero, the minutes and AM/PM: 21:04 becomes 9:04 PM and
    // 00:30 becomes 12:30 AM. {tt} also shows the seconds. A quoted "/" is copied without its
    // quotes.
    const Case cases[] = {
        {"{dddd, MMMM d, yyyy}", at(9, 4, 3), "Saturday, March 5, 2011"},
        {"{HH:mm:ss}", at(9, 4, 3), "09:04:03"},
        {"{H:mm:ss}", at(21, 4, 3), "21:04:03"},
        {"{t}", at(21, 4, 3), "9:04 PM"},
        {"{t}", at(0, 30, 0), "12:30 AM"},
        {"{tt}", at(12, 0, 59), "12:00:59 PM"},
        {"{MM\"/\"dd}", at(9, 4, 3), "03/05"},
        {"{dd-MMM-yy}", QDateTime(QDate(2009, 12, 25), QTime(8, 0)), "25-Dec-09"},
        {"from {yyyy} to {M/d}", at(9, 4, 3), "from 2011 to 3/5"},
        {"no groups", at(9, 4, 3), "no groups"},
        // Scanning stops where no further pair of braces follows.
        {"a}{yy} {b", at(9, 4, 3), "a}11 {b"},
        {"{yy", at(9, 4, 3), "{yy"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(expandDateTimeText(c.text, c.now), c.expected) << c.text.toStdString();
}

TEST(DateTimeCodes, EachCodeAloneAsStrftimeGivesIt) {
    const QDateTime evening(QDate(2024, 1, 7), QTime(20, 5, 9));  // a Sunday
    EXPECT_EQ(replaceDateTimeCodes(
                  QStringLiteral("%A|%B|%b|%d|%#d|%Y|%y|%#m|%m|%M|%I|%#I|%S|%p|%H|%#H"), evening),
              QStringLiteral("Sunday|January|Jan|07|7|2024|24|1|01|05|08|8|09|PM|20|20"));
    const QDateTime morning(QDate(2011, 11, 21), QTime(7, 45, 0));  // a Monday
    EXPECT_EQ(replaceDateTimeCodes(QStringLiteral("%A %#d %B %#H:%M %p %#I"), morning),
              QStringLiteral("Monday 21 November 7:45 AM 7"));
    // An unknown code, a doubled %, and a lone % at the end all stay as they are.
    EXPECT_EQ(replaceDateTimeCodes(QStringLiteral("%Q %% %"), morning), QStringLiteral("%Q %% %"));
    // An invalid QDateTime leaves every code untouched.
    EXPECT_EQ(replaceDateTimeCodes(QStringLiteral("%Y"), QDateTime()), QStringLiteral("%Y"));
}

TEST(DateTimePatterns, OfferedPatternsBecomeFormats) {
    const QStringList dateFormats = {"%#m/%#d/%Y",    "%#m/%#d/%y", "%m/%d/%Y",      "%m/%d/%y",
                                     "%Y-%m-%d",      "%d-%b-%y",   "%A, %B %d, %Y", "%B %d, %Y",
                                     "%A, %d %B, %Y", "%d %B, %Y"};
    // This is an ASSERT so the loop below cannot index past the end of either date list.
    ASSERT_EQ(customDatePatterns().size(), dateFormats.size());
    for (int i = 0; i < dateFormats.size(); ++i) {
        EXPECT_EQ(datePatternToFormat(customDatePatterns()[i]), dateFormats[i])
            << customDatePatterns()[i].toStdString();
    }
    const QStringList timeFormats = {"%#I:%M %p", "%#I:%M:%S %p", "%#H:%M:%S", "%H:%M:%S"};
    EXPECT_EQ(customTimePatterns().size(), timeFormats.size());
    for (int i = 0; i < timeFormats.size(); ++i) {
        EXPECT_EQ(timePatternToFormat(customTimePatterns()[i]), timeFormats[i]);
    }
}

TEST(DateTimePatterns, ChoicesGiveTheirFormats) {
    const QString custom = QStringLiteral("yyyy-MM-dd");
    // The long date format has no spaces after its commas, which the sample below shows as
    // "Saturday,March 05,2011". A custom choice goes through the date pattern translation.
    EXPECT_EQ(dateFormatForChoice(kLongDate, custom), QStringLiteral("%A,%B %d,%Y"));
    EXPECT_EQ(dateFormatForChoice(kShortDate, custom), QStringLiteral("%#m/%#d/%Y"));
    EXPECT_EQ(dateFormatForChoice(kCustomDate, custom), QStringLiteral("%Y-%m-%d"));
    // The system time choice ignores the custom pattern "HH" and gives the 12-hour format with
    // seconds.
    EXPECT_EQ(timeFormatForChoice(kSystemTime, QStringLiteral("HH")),
              QStringLiteral("%#I:%M:%S %p"));
    EXPECT_EQ(timeFormatForChoice(kCustomTime, QStringLiteral("HH")), QStringLiteral("%H"));
    // The samples the page shows for the built-in choices.
    EXPECT_EQ(replaceDateTimeCodes(dateFormatForChoice(kLongDate, {}), at(9, 4, 3)),
              QStringLiteral("Saturday,March 05,2011"));
    EXPECT_EQ(replaceDateTimeCodes(dateFormatForChoice(kShortDate, {}), at(9, 4, 3)),
              QStringLiteral("3/5/2011"));
    EXPECT_EQ(replaceDateTimeCodes(timeFormatForChoice(kSystemTime, {}), at(9, 4, 3)),
              QStringLiteral("9:04:03 AM"));
}

TEST(DateTimePatterns, DoubleLettersAreNotTakenForSingleOnes) {
    // "dd" and "HH" pass through an intermediate marker so that "d" and "H" leave them alone.
    EXPECT_EQ(datePatternToFormat(QStringLiteral("dd d ddd")), QStringLiteral("%d %#d %d%#d"));
    EXPECT_EQ(timePatternToFormat(QStringLiteral("HH H")), QStringLiteral("%H %#H"));
    // Quotes are dropped from date patterns only.
    EXPECT_EQ(timePatternToFormat(QStringLiteral("H\"h\"")), QStringLiteral("%#H\"h\""));
    // A combined pattern drops its quotes just as a date pattern does.
    EXPECT_EQ(dateTimePatternToFormat(QStringLiteral("yy\"-\"HH")), QStringLiteral("%y-%H"));
}

}  // namespace
}  // namespace vellora
