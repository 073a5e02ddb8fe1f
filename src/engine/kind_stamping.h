#pragma once

#include <QDateTime>
#include <QString>

#include <optional>
#include <variant>

#include "engine/date_time_stamper.h"
#include "engine/image_stamper.h"
#include "engine/pdf_page_stamper.h"
#include "engine/shape_stamper.h"
#include "engine/text_stamper.h"
#include "model/watermark_kind.h"
#include "rules/page_number_placeholders.h"
#include "rules/text_macros.h"

namespace vellora {

class PdfLibrary;
class StampContext;

// What preparing a watermark for one document may use.
struct KindPreparation {
    PdfLibrary& library;
    const TextMacroInputs& inputs;
    QDateTime now;
    int uses = 0;               // page entries of the plan that name the watermark
    QString* whyNot = nullptr;  // says why, when preparing fails
};

// What the engine knows of each kind: one specialisation per record type, none for anything
// else, so a kind left out here does not compile where watermarks are drawn.
//   Prepared   what is made ready once per document (fonts, pictures, captured pages)
//   prepare    makes it; nothing when the watermark cannot be drawn on this document
//   draw       stamps it on one page
// For a kind with a link (ModelKind<R>::hasLink), Prepared has a linkTargetPageCount.
template <typename R>
struct EngineKind;

template <>
struct EngineKind<STextWM> {
    using Prepared = PreparedText;
    static std::optional<Prepared> prepare(const KindPreparation& p, const STextWM& r) {
        return prepareTextWatermark(p.library, r, p.inputs, p.now, p.whyNot);
    }
    static void draw(StampContext& c, const STextWM& r, Prepared& prepared, int page,
                     PageNumberCounter& counter) {
        stampTextWatermark(c, r, prepared, page, counter);
    }
};

template <>
struct EngineKind<SDateTimeWM> {
    using Prepared = PreparedDateTime;
    static std::optional<Prepared> prepare(const KindPreparation& p, const SDateTimeWM& r) {
        return prepareDateTimeWatermark(p.library, r, p.now, p.whyNot);
    }
    static void draw(StampContext& c, const SDateTimeWM& r, Prepared& prepared, int page,
                     PageNumberCounter&) {
        stampDateTimeWatermark(c, r, prepared, page);
    }
};

template <>
struct EngineKind<SImageWM> {
    using Prepared = PreparedImage;
    static std::optional<Prepared> prepare(const KindPreparation& p, const SImageWM& r) {
        return prepareImageWatermark(p.library, r, p.whyNot);
    }
    static void draw(StampContext& c, const SImageWM& r, Prepared& prepared, int page,
                     PageNumberCounter&) {
        stampImageWatermark(c, r, prepared, page);
    }
};

template <>
struct EngineKind<SPDFWM> {
    using Prepared = PreparedPdfPage;
    static std::optional<Prepared> prepare(const KindPreparation& p, const SPDFWM& r) {
        return preparePdfPageWatermark(p.library, r, p.uses, p.whyNot);
    }
    static void draw(StampContext& c, const SPDFWM& r, Prepared& prepared, int page,
                     PageNumberCounter&) {
        stampPdfPageWatermark(c, r, prepared, page);
    }
};

template <>
struct EngineKind<SShapeWM> {
    using Prepared = PreparedShape;
    static std::optional<Prepared> prepare(const KindPreparation&, const SShapeWM&) {
        return PreparedShape{};
    }
    static void draw(StampContext& c, const SShapeWM& r, Prepared& prepared, int page,
                     PageNumberCounter&) {
        stampShapeWatermark(c, r, prepared, page);
    }
};

namespace detail {
template <typename V>
struct PreparedOf;
template <typename... Rs>
struct PreparedOf<std::variant<std::monostate, Rs...>> {
    using type = std::variant<std::monostate, typename EngineKind<Rs>::Prepared...>;
};
}  // namespace detail

// A watermark made ready for one document: the Prepared of its kind, or nothing (not ticked, no
// record, or it could not be prepared).
using PreparedWatermark = detail::PreparedOf<WatermarkRecord>::type;

}  // namespace vellora
