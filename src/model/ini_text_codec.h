#pragma once

#include <QByteArray>
#include <QString>

namespace vellora {

// Decodes the bytes of an INI file: UTF-16 (LE or BE) with BOM, UTF-8 with or without BOM, and
// Windows-1252 for bytes that are not valid UTF-8 (files written by older Windows programs).
QString decodeIniText(const QByteArray& bytes);

// Windows-1252 to Unicode.
QString decodeWindows1252(const QByteArray& bytes);

}  // namespace vellora
