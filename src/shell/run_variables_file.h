#pragma once

#include <QString>

#include "model/watermark_data.h"
#include "model/watermark_list_store.h"
#include "shell/settings.h"

namespace vellora {

// "RunVar.ini": the whole watermark list plus the settings.

// Writes the list and the settings into a new file renamed over filePath: the previous file stays
// whole until the new one is complete (a crash or a full disk never loses the library).
// False with *error set when it cannot be written.
bool SaveRunVariables(const CWatermarkList& list, const SSetting& settings, const QString& filePath,
                      QString* error = nullptr);

// The store operations of the watermark pane on "RunVar.ini": when the file is missing (or the
// update fails) the whole file is rebuilt with SaveRunVariables. False only when even that fails.
bool AppendWatermarksOrRebuild(const CWatermarkList& list, const SSetting& settings,
                               const QString& filePath, int firstIndex);
bool SaveWatermarkOrRebuild(const CWatermarkList& list, const SSetting& settings,
                            const QString& filePath, int index);
bool SaveWatermarkCheckOrRebuild(const CWatermarkList& list, const SSetting& settings,
                                 const QString& filePath, int index);

// Import of a "*.wlis" file: its watermarks are appended to the list (names made unique) and
// written to "RunVar.ini" from the first new index on (rebuilding the file when missing).
// Returns that first new index, or -1 when the file cannot be read (list unchanged).
int ImportWatermarkList(CWatermarkList& list, const SSetting& settings, const QString& listPath,
                        const QString& runVariablesPath, const WatermarkLoadOptions& options = {});

}  // namespace vellora
