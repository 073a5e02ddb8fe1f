#pragma once

#include "model/watermark_records.h"

namespace vellora {

class StampContext;

// linkTargetPageCount: page count of the link's target file, for links to another PDF.
void stampShapeWatermark(StampContext& context, const SShapeWM& record, int page,
                         int linkTargetPageCount);

}  // namespace vellora
