/*
 * Writes the watermark list and the settings to the run-variables file, either in full or by
 * updating single entries. Each update helper tries its per-entry saver first and falls back to
 * SaveRunVariables, a full rewrite, whenever that saver returns false. ImportWatermarkList loads
 * extra watermarks into the list in memory before appending them to the file.
 */
#include "shell/run_variables_file.h"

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
    // On failure the message comes from the IniFile; when error is null it is simply not reported.
    if (file.saveAs(filePath)) return true;
    if (error) *error = file.errorString();
    return false;
}

bool AppendWatermarksOrRebuild(const CWatermarkList& list, const SSetting& settings,
                               const QString& filePath, int firstIndex) {
    // The rebuild runs only when the append returns false, and it writes the whole list, so the
    // entries from firstIndex on are still written.
    return AppendWatermarks(list, filePath, firstIndex) ||
           SaveRunVariables(list, settings, filePath);
}

bool SaveWatermarkOrRebuild(const CWatermarkList& list, const SSetting& settings,
                            const QString& filePath, int index) {
    return SaveWatermark(list, index, filePath) || SaveRunVariables(list, settings, filePath);
}

bool SaveWatermarkCheckOrRebuild(const CWatermarkList& list, const SSetting& settings,
                                 const QString& filePath, int index) {
    // An index outside the list sends 0 as the check value (index -1 or index == size both give
    // 0); a rebuild then writes the list as it is.
    const int value = index >= 0 && index < list.size() ? list[index].WMOnCheck : 0;
    return SaveWatermarkCheck(index, filePath, value) || SaveRunVariables(list, settings, filePath);
}

int ImportWatermarkList(CWatermarkList& list, const SSetting& settings, const QString& listPath,
                        const QString& runVariablesPath, const WatermarkLoadOptions& options) {
    // The size before loading is the index of the first imported watermark: with 3 entries, the
    // imports start at 3.
    const int first = int(list.size());
    if (!LoadWatermarks(list, listPath, options)) return -1;
    // The write result is ignored, so the import reports success once the list is loaded.
    AppendWatermarksOrRebuild(list, settings, runVariablesPath, first);
    return first;
}

}  // namespace vellora
