/*
 * Reads and writes the 26 keys of the SSetting record in the "Setting" section. visitSettings
 * pairs each key name with its field once, and the same list drives IniKeyReader for loading and
 * IniKeyWriter for saving, so names and order cannot drift apart. The path forms wrap the IniFile
 * forms: loading tolerates a missing file, while saving needs the file loaded for update first.
 */
#include "settings/settings.h"

#include "model/ini_key_visitors.h"

#include <utility>

namespace vellora {

namespace {

// S is taken as non-const for both visitors, which is why saving works on a copy.
template <typename S, typename V>
void visitSettings(S& s, V& v) {
    v("SetGlRangeRadio", s.SetGlRangeRadio), v("SetGlRangeNORadio", s.SetGlRangeNORadio);
    v("SetGlPageNO", s.SetGlPageNO), v("SetGlblPageSc", s.SetGlblPageSc);
    v("SetGlPageSc", s.SetGlPageSc), v("SetGlPos", s.SetGlPos);
    v("SetGlblBkFile", s.SetGlblBkFile), v("SetGlBkRadio", s.SetGlBkRadio);
    v.path("SetGlPagePath", s.SetGlPagePath);
    v("SetPrPrRaido", s.SetPrPrRaido), v.path("SetPrPDFAss", s.SetPrPDFAss);
    v("SetPrRangeRaido", s.SetPrRangeRaido), v("SetPrBeginPg", s.SetPrBeginPg);
    v("SetPrEndPg", s.SetPrEndPg);
    v("SetSaAutoRun", s.SetSaAutoRun), v("SetSaModeRd", s.SetSaModeRd);
    v("SetSaMinimized", s.SetSaMinimized);
    v("SetMlRecipients", s.SetMlRecipients), v("SetMlSubject", s.SetMlSubject);
    v("SetMlEmailBd", s.SetMlEmailBd), v("SetMlAttName", s.SetMlAttName);
    v("SetFTPServer", s.SetFTPServer), v("SetFTPPort", s.SetFTPPort);
    v("SetFTPUsename", s.SetFTPUsename);
    // A password is never kept in clear in the file.
    v.secret("SetFTPPassword", s.SetFTPPassword);
    v("SetFTPPath", s.SetFTPPath);
}

}  // namespace

void LoadSettings(SSetting& settings, const IniFile& file) {
    // Loading into a fresh record means a key absent from the file gets its default, not the value
    // the target held before.
    SSetting loaded;
    IniKeyReader reader(file, kSettingSection);
    visitSettings(loaded, reader);
    settings = std::move(loaded);
}

void LoadSettings(SSetting& settings, const QString& filePath) {
    IniFile file;
    file.load(filePath);  // a missing or unreadable file gives the defaults
    LoadSettings(settings, file);
}

void SaveSettings(const SSetting& settings, IniFile& file) {
    SSetting copy = settings;
    IniKeyWriter writer(file, kSettingSection);
    visitSettings(copy, writer);
}

bool SaveSettings(const SSetting& settings, const QString& filePath) {
    IniFile file;
    // Nothing is written when the existing file cannot be loaded for update.
    if (!file.loadForUpdate(filePath)) return false;
    SaveSettings(settings, file);
    return file.save();
}

}  // namespace vellora
