#pragma once

#include <QString>

#include "settings/settings.h"

namespace vellora {

// The page scale as the settings sheet shows it: two decimals, without a trailing zero decimal
// and without the point when both are zero (100.0 -> "100", 12.5 -> "12.5", 33.333 -> "33.33").
QString pageScaleText(double percent);

// Whether the document preview must be drawn again when the settings `next` replace `current`:
// only the page scaling shows in it, and only while a document is selected.
bool previewChangesWithSettings(const SSetting& current, const SSetting& next,
                                bool documentSelected);

}  // namespace vellora
