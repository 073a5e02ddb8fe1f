#include "settings/run_variables_file.h"

#include "model/ini_file.h"
#include "model/watermark_list_store.h"

namespace vellora {

bool SaveRunVariables(const CWatermarkList& list, const SSetting& settings, const QString& filePath,
                      QString* error) {
    // A fresh file: nothing of the old one survives, and the old one stays whole until the
    // rename replaces it.
    IniFile file;
    SaveWatermarkList(list, file, false);
    SaveSettings(settings, file);
    if (file.saveAs(filePath)) return true;
    if (error) *error = file.errorString();
    return false;
}

}  // namespace vellora
