#pragma once

#include <QDateTime>
#include <QString>

namespace vellora {

// Expands the text of a dynamic date/time watermark ("print at:{MM-dd-yy}"): each group in braces
// is replaced, braces included, by its date and time tokens formatted with `now`; text outside
// braces stays. Scanning stops at the first point from which no "{" with a later "}" follows.
QString expandDateTimeText(const QString& text, const QDateTime& now);

}  // namespace vellora
