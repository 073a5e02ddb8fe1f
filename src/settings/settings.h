#pragma once

#include <QString>

#include "model/ini_file.h"
#include "model/settings_record.h"

namespace vellora {

inline const QString kSettingSection = QStringLiteral("Setting");

// Fills the record from "Setting" (defaults for what is missing). The path form gives the
// defaults when the file is missing.
void LoadSettings(SSetting& settings, const IniFile& file);
void LoadSettings(SSetting& settings, const QString& filePath);

// Writes all 26 keys to "Setting". The IniFile form changes memory only; the path form saves the
// file and returns false when it cannot be written.
void SaveSettings(const SSetting& settings, IniFile& file);
bool SaveSettings(const SSetting& settings, const QString& filePath);

}  // namespace vellora
