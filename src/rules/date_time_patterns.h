#pragma once

#include <QString>
#include <QStringList>

namespace vellora {

// strftime formats of the date and time choices offered for "%LocalDate%" and "%LocalTime%".
inline constexpr char16_t kLongDateFormat[] = u"%A,%B %d,%Y";
inline constexpr char16_t kShortDateFormat[] = u"%#m/%#d/%Y";
inline constexpr char16_t kSystemTimeFormat[] = u"%#I:%M:%S %p";

// The date choices as stored in UseDate, and the time choices as stored in UseTime.
enum DateChoice { kLongDate = 0, kShortDate = 1, kCustomDate = 2 };
enum TimeChoice { kSystemTime = 0, kCustomTime = 1 };

// The patterns offered in the custom date and time lists, in their order. In a date pattern a
// pair of double quotes encloses a literal character.
const QStringList& customDatePatterns();
const QStringList& customTimePatterns();

// A date pattern ("dddd, MMMM dd, yyyy") as a strftime format: month, day and year tokens become
// codes and double quotes are dropped.
QString datePatternToFormat(const QString& pattern);

// A time pattern ("H:mm:ss", "t", "tt") as a strftime format.
QString timePatternToFormat(const QString& pattern);

// A pattern that may mix date and time tokens, as found in braces of a date/time watermark.
QString dateTimePatternToFormat(const QString& pattern);

// The format of a date choice; `customPattern` is used only with kCustomDate. Unknown choices
// give the long date.
QString dateFormatForChoice(int choice, const QString& customPattern);

// The format of a time choice; `customPattern` is used only with kCustomTime. Unknown choices
// give the system time.
QString timeFormatForChoice(int choice, const QString& customPattern);

}  // namespace vellora
