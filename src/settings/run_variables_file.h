#pragma once

#include <QString>

#include "model/watermark_data.h"
#include "model/watermark_list_store.h"
#include "settings/settings.h"

namespace vellora {

// "RunVar.ini": the whole watermark list plus the settings.

// Writes the list and the settings into a new file renamed over filePath: the previous file stays
// whole until the new one is complete (a crash or a full disk never loses the library).
// False with *error set when it cannot be written.
bool SaveRunVariables(const CWatermarkList& list, const SSetting& settings, const QString& filePath,
                      QString* error = nullptr);

}  // namespace vellora
