/*
 * Checks the numbers of a watermark's settings record against the ranges their editor controls
 * allow, and can reset the ones outside. Each visitRecord overload walks one kind's numbers,
 * passing the visitor the key name, the current value, the value of a freshly built record as
 * fallback, and the range. visitEntry picks the record held in the entry's variant and sets the
 * visitor's key prefix before the walk. Finder only collects the numbers outside, while Settler
 * replaces them in place. outOfRangeProblems turns Finder's results into one text line per number
 * for the ticked entries or a single chosen one.
 */
#include "model/watermark_number_check.h"

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

using namespace limits;

// Visits the numbers of a record with their ranges. The unit and "Use %" come first: the ranges
// of the lengths depend on them.

template <typename R, typename V>
void visitPlacement(R& r, const R& d, V& v) {
    v("Units", r.Units, d.Units, kUnit);
    v("Position", r.Position, d.Position, kPosition);
    // The margin ranges are computed from r.Percentage and r.Units when this call is made, so with
    // Settler a Units already reset at the first call yields the range of the settled unit.
    v("Top", r.Top, d.Top, margin(r.Percentage, r.Units, true));
    v("Bottom", r.Bottom, d.Bottom, margin(r.Percentage, r.Units, true));
    v("Left", r.Left, d.Left, margin(r.Percentage, r.Units, false));
    v("Right", r.Right, d.Right, margin(r.Percentage, r.Units, false));
    // The point-valued twins have fixed ranges that do not depend on the unit or "Use %".
    v("PTop", r.PTop, d.PTop, kVerticalPoints);
    v("PBottom", r.PBottom, d.PBottom, kVerticalPoints);
    v("PLeft", r.PLeft, d.PLeft, kHorizontalPoints);
    v("PRight", r.PRight, d.PRight, kHorizontalPoints);
    v("PageRGSel", r.PageRGSel, d.PageRGSel, kParity);
    v("PageOnSel", r.PageOnSel, d.PageOnSel, kPageChoice);
}

// Placement, size and opacity: what the image, PDF and shape records share.
template <typename R, typename V>
void visitPicture(R& r, const R& d, V& v) {
    visitPlacement(r, d, v);
    v("EffOpacity", r.EffOpacity, d.EffOpacity, kOpacity);
    v("Width", r.Width, d.Width, kPictureSize);
    v("Height", r.Height, d.Height, kPictureSize);
    v("PWidth", r.PWidth, d.PWidth, kPictureSizePoints);
    v("PHeight", r.PHeight, d.PHeight, kPictureSizePoints);
}

template <typename R, typename V>
void visitLink(R& r, const R& d, V& v) {
    v("LinkSel", r.LinkSel, d.LinkSel, kLinkKind);
    v("LinkPageCBSel", r.LinkPageCBSel, d.LinkPageCBSel, kRelativePage);
}

template <typename V>
void visitRecord(STextWM& r, V& v) {
    // A default-constructed record: its members are the fallbacks Settler falls back on.
    const STextWM d;
    visitPlacement(r, d, v);
    v("CharSize", r.CharSize, d.CharSize, kFontSize);
    v("CharClr", r.CharClr, d.CharClr, kColour);
    // The offsets follow the display unit, not "Use %".
    v("OffX", r.OffX, d.OffX, horizontalLength(r.Units));
    v("OffY", r.OffY, d.OffY, verticalLength(r.Units));
    v("POffX", r.POffX, d.POffX, kHorizontalPoints);
    v("POffY", r.POffY, d.POffY, kVerticalPoints);
    v("EffectOp", r.EffectOp, d.EffectOp, kOpacity);
    v("Rotation", r.Rotation, d.Rotation, kTextRotation);
    v("SWOpacity", r.SWOpacity, d.SWOpacity, kOpacity);
    v("SWAngle", r.SWAngle, d.SWAngle, kTurn);
    v("SWDistance", r.SWDistance, d.SWDistance, horizontalLength(r.Units));
    v("SWColor", r.SWColor, d.SWColor, kColour);
    visitLink(r, d, v);
}

template <typename V>
void visitRecord(SDateTimeWM& r, V& v) {
    const SDateTimeWM d;
    visitPlacement(r, d, v);
    // Unlike the text offsets, the date/time position uses the signed length ranges.
    v("X", r.X, d.X, signedHorizontalLength(r.Units));
    v("Y", r.Y, d.Y, signedVerticalLength(r.Units));
    v("PX", r.PX, d.PX, kSignedHorizontalPoints);
    v("PY", r.PY, d.PY, kSignedVerticalPoints);
    v("CharSize", r.CharSize, d.CharSize, kFontSize);
    v("CharClr", r.CharClr, d.CharClr, kColour);
    v("PageBorderClr", r.PageBorderClr, d.PageBorderClr, kColour);
    v("PageFillColor", r.PageFillColor, d.PageFillColor, kColour);
    v("PageLineTK", r.PageLineTK, d.PageLineTK, kBorderThickness);
    v("PageLineStyle", r.PageLineStyle, d.PageLineStyle, kBorderStyle);
}

template <typename V>
void visitRecord(SImageWM& r, V& v) {
    const SImageWM d;
    visitPicture(r, d, v);
    v("Rotation", r.Rotation, d.Rotation, kTurn);
    v("TSClr", r.TSClr, d.TSClr, kColour);
    visitLink(r, d, v);
}

template <typename V>
void visitRecord(SPDFWM& r, V& v) {
    const SPDFWM d;
    visitPicture(r, d, v);
    v("RangeSel", r.RangeSel, d.RangeSel, kPageChoice);
}

template <typename V>
void visitRecord(SShapeWM& r, V& v) {
    const SShapeWM d;
    visitPicture(r, d, v);
    v("Type", r.Type, d.Type, kShapeType);
    v("Rotation", r.Rotation, d.Rotation, kTurn);
    v("FillClr", r.FillClr, d.FillClr, kColour);
    v("FillMode", r.FillMode, d.FillMode, kFillMode);
    v("LineClr", r.LineClr, d.LineClr, kColour);
    v("LineStyle", r.LineStyle, d.LineStyle, kLineStyle);
    v("LineDashed", r.LineDashed, d.LineDashed, kLineDashed);
    v("LineWeight", r.LineWeight, d.LineWeight, kLineWeight);
    v("ArcRadius", r.ArcRadius, d.ArcRadius, horizontalLength(r.Units));
}

// Visits the entry's record with its kind's key prefix.
template <typename V>
void visitEntry(CWatermarkData& entry, V& v) {
    std::visit(
        [&](auto& r) {
            // Alternatives of the variant that are not kind records are not visited at all, so
            // they never report or change anything.
            if constexpr (kIsKindRecord<decltype(r)>) {
                // Set before the walk so each key reads prefix plus field name, e.g.
                // "TextWMCharSize".
                v.prefix = QLatin1String(ModelKind<std::decay_t<decltype(r)>>::keyPrefix);
                visitRecord(r, v);
            }
        },
        entry.record);
}

bool inRange(double value, const NumberRange& range) {
    // The isfinite test makes NaN and both infinities count as outside, whatever contains() would
    // say about them.
    return std::isfinite(value) && range.contains(value);
}

struct Finder {
    QString prefix;
    QList<OutOfRangeNumber> found;
    template <typename T>
    void operator()(const char* name, T& value, const T&, const NumberRange& range) {
        // Converting to double lets int and double fields share one check and one result type.
        if (!inRange(double(value), range))
            found.append({prefix + QLatin1String(name), double(value), range});
    }
};

struct Settler {
    QString prefix;
    int changed = 0;
    template <typename T>
    void operator()(const char*, T& value, const T& fallback, const NumberRange& range) {
        if (inRange(double(value), range)) return;
        ++changed;
        // The fallback is checked too, because its range may depend on the current unit or "Use
        // %".
        if (inRange(double(fallback), range)) {
            value = fallback;
            return;
        }
        // The new record's value lies outside too (a margin of 20 inches on a 12-inch page): the
        // nearest end of the range, as the control's spin would hold it.
        const double held = std::isfinite(double(value)) ? double(value) : range.low;
        value = T(std::clamp(held, range.low, range.high));
    }
};

QString numberText(double value) {
    // Ten significant digits in 'g' form: 1000 prints as "1000" and 0.07 as "0.07", with no
    // trailing zeros.
    return QString::number(value, 'g', 10);
}

}  // namespace

QList<OutOfRangeNumber> outOfRangeNumbers(const CWatermarkData& entry) {
    // The copy is needed because the visit templates take a mutable record, even though Finder
    // never writes to it.
    CWatermarkData copy = entry;
    Finder finder;
    visitEntry(copy, finder);
    return finder.found;
}

int settleOutOfRangeNumbers(CWatermarkData& entry) {
    Settler settler;
    visitEntry(entry, settler);
    return settler.changed;
}

QString describeOutOfRange(const OutOfRangeNumber& number) {
    return QStringLiteral("%1 is %2, outside %3 to %4")
        .arg(number.key, numberText(number.value), numberText(number.range.low),
             numberText(number.range.high));
}

QStringList outOfRangeProblems(const CWatermarkList& watermarks, int index) {
    QStringList problems;
    for (qsizetype i = 0; i < watermarks.size(); ++i) {
        const CWatermarkData& w = watermarks[i];
        // With an index, only that entry is checked, ticked or not, and an index past the end
        // gives no lines. Without one, unticked entries (WMOnCheck 0) are skipped.
        if (index >= 0 ? i != index : w.WMOnCheck == 0) continue;
        for (const OutOfRangeNumber& number : outOfRangeNumbers(w)) {
            problems
                << QStringLiteral("watermark '%1': %2").arg(w.WMName, describeOutOfRange(number));
        }
    }
    return problems;
}

}  // namespace vellora
