#pragma once

#include <QDateTime>
#include <QString>

#include <optional>

#include "model/watermark_records.h"

namespace vellora {

class PdfLibrary;
class StampContext;

struct PreparedDateTime {
    int fontId = 0;
    QString text;
};

// Nothing when the font is not one of the standard fonts; `whyNot`, when given, then says so.
std::optional<PreparedDateTime> prepareDateTimeWatermark(PdfLibrary& library,
                                                         const SDateTimeWM& record,
                                                         const QDateTime& now,
                                                         QString* whyNot = nullptr);

void stampDateTimeWatermark(StampContext& context, const SDateTimeWM& record,
                            const PreparedDateTime& prepared, int page);

}  // namespace vellora
