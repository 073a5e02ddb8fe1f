#pragma once

#include <QString>

#include "model/watermark_data.h"

namespace vellora {

// The name of a copy: "Copy of " + name, or while the list holds that name (without regard to
// case), "Copy(2) of " + name, "Copy(3) of " + name, and so on.
QString copyWatermarkName(const CWatermarkList& list, const QString& name);

}  // namespace vellora
