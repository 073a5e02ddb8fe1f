#include "settings/extended_settings.h"

#include "model/ini_file.h"

namespace vellora {

namespace {

const QString kGeneralSection = QStringLiteral("General");
const QString kBreakSignaturesKey = QStringLiteral("BreakSignatures");
const QString kReplaceSameNameKey = QStringLiteral("ReplaceSameName");

// A switch is "1" or "0"; anything else, typed by hand or written by a newer version, leaves the
// default, so that nothing unusual turns on what is off by default.
bool readSwitch(const IniFile& file, const QString& section, const QString& key,
                bool defaultValue) {
    const QString value = file.readString(section, key);
    if (value == QLatin1String("1")) return true;
    if (value == QLatin1String("0")) return false;
    return defaultValue;
}

}  // namespace

ExtendedSettings ExtendedSettings::load(const QString& filePath) {
    ExtendedSettings settings;
    IniFile file;
    if (!file.load(filePath)) return settings;
    settings.breakSignatures =
        readSwitch(file, kGeneralSection, kBreakSignaturesKey, settings.breakSignatures);
    settings.replaceSameName =
        readSwitch(file, kGeneralSection, kReplaceSameNameKey, settings.replaceSameName);
    return settings;
}

bool ExtendedSettings::save(const QString& filePath, QString* error) const {
    IniFile file;
    if (!file.loadForUpdate(filePath)) {
        if (error) *error = file.errorString();
        return false;
    }
    file.writeInt(kGeneralSection, kBreakSignaturesKey, breakSignatures ? 1 : 0);
    file.writeInt(kGeneralSection, kReplaceSameNameKey, replaceSameName ? 1 : 0);
    if (file.save()) return true;
    if (error) *error = file.errorString();
    return false;
}

}  // namespace vellora
