#pragma once

#include <QString>
#include <QtGlobal>

namespace vellora {

// Key of the password scrambling in list files. It must stay this value: list files written by
// other copies of the program carry passwords scrambled with it. The scrambling only keeps
// passwords out of plain sight in the file; it is not encryption.
inline constexpr quint16 kListFilePasswordKey = 0x5C1B;

// Each character becomes two capital letters. Only the low 8 bits of a character survive.
QString ScramblePassword(const QString& password, quint16 key = kListFilePasswordKey);
// Reverse of ScramblePassword; an odd trailing letter is ignored.
QString UnscramblePassword(const QString& scrambled, quint16 key = kListFilePasswordKey);

}  // namespace vellora
