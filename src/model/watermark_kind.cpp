/*
 * Turns a stored kind code into a new record or a kind word by testing each record type of
 * WatermarkRecord against the code.
 */
#include "model/watermark_kind.h"

namespace vellora {

WatermarkRecord newWatermarkRecord(int kind) {
    WatermarkRecord record;
    forEachWatermarkKind([&](auto type) {
        using R = typename decltype(type)::type;
        // A code that matches no type leaves the monostate.
        if (kind == kKindOf<R>) record.emplace<R>();
    });
    return record;
}

QString watermarkKindWord(int kind) {
    QString word;
    forEachWatermarkKind([&](auto type) {
        using R = typename decltype(type)::type;
        if (kind == kKindOf<R>) word = QLatin1String(ModelKind<R>::word);
    });
    return word;
}

}  // namespace vellora
