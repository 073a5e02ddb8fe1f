#pragma once

#include <optional>

#include "model/watermark_records.h"

namespace vellora {

class PdfLibrary;
class StampContext;

struct PreparedImage {
    int imageId = 0;
    int pixelWidth = 0;
    int pixelHeight = 0;
    int linkTargetPageCount = 0;
};

// Nothing when the picture cannot be read (the watermark is skipped for the document);
// `whyNot`, when given, then says why.
std::optional<PreparedImage> prepareImageWatermark(PdfLibrary& library, const SImageWM& record,
                                                   QString* whyNot = nullptr);

void stampImageWatermark(StampContext& context, const SImageWM& record,
                         const PreparedImage& prepared, int page);

}  // namespace vellora
