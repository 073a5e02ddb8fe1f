#pragma once

#include "model/watermark_records.h"

namespace vellora {

class StampContext;

// A shape needs nothing made ready but the page count of its link's target file, for links to
// another PDF.
struct PreparedShape {
    int linkTargetPageCount = 0;
};

void stampShapeWatermark(StampContext& context, const SShapeWM& record,
                         const PreparedShape& prepared, int page);

}  // namespace vellora
