#pragma once

#include <QDateTime>
#include <QString>

namespace vellora {

// Replaces the strftime codes that watermark texts may hold by the date and time `now`, one code
// after the other in this order: "%A", "%B", "%b", "%d", "%#d", "%Y", "%y", "%#m", "%m", "%M",
// "%I", "%#I", "%S", "%p", "%H", "%#H". Each becomes what strftime gives for it in the C locale
// (English names); a "#" means no leading zero. Other text is kept as it is, and so is the whole
// text when `now` is not a valid date and time.
QString replaceDateTimeCodes(const QString& text, const QDateTime& now);

}  // namespace vellora
