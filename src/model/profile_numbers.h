#pragma once

#include <QString>
#include <QtGlobal>

namespace vellora {

// The number conversions of the profile functions, independent of the process locale.

// Leading blanks, an optional sign, then decimal digits ("0x" for hex); stops at the first other
// character. Text without digits gives 0; the result wraps to 32 bits like the classic reader.
int parseProfileInt(QStringView text);

// The standard decimal-to-double conversion: leading blanks, sign, digits, '.', exponent; text
// that does not start with a number gives 0.
double parseDecimalDouble(QStringView text);

// Unsigned 64-bit decimal; text that is not a number gives 0.
quint64 parseUnsigned64(const QString& text);

// "%0.5f" and "%0.7f" with a '.' whatever the locale.
QString formatFixed5(double value);
QString formatFixed7(double value);

}  // namespace vellora
