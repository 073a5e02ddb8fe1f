#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <optional>
#include <string>

namespace vellora {

// Which watermark drew something: kept with what it drew, so that it can be found again after
// other programs have rewritten the file, and taken off or replaced.
//
// Drawing is marked content (ISO 32000-1, 14.6) of the pagination artifact kind for watermarks
// (14.8.2.2.2: /Artifact with /Type /Pagination /Subtype /Watermark), so that assistive tools
// skip it and tagged documents stay valid, inside a marked-content sequence of the optional
// content group for watermarks (8.11.3.2), so that viewers can hide it. The artifact's property
// list carries the watermark's name and kind: the sequence itself says what it is, whichever
// stream it ends up in. Links carry it in their annotation name (/NM, 12.5.2).
struct WatermarkMark {
    std::string name;  // UTF-8
    std::string kind;  // the kind word; empty: not marked
    bool behind = false;

    bool isSet() const { return !kind.empty(); }
};

// The artifact property list keys that say which watermark drew the sequence.
inline constexpr char kMarkNameKey[] = "/VelloraWatermark";
inline constexpr char kMarkKindKey[] = "/VelloraKind";
// Marked-content points around what stamping wraps in q/Q of its own: the page's content
// before stamping, and a layer of drawing. They let removal take the wrappers off again.
inline constexpr char kContentWrapperTag[] = "/VelloraContent";
inline constexpr char kLayerWrapperTag[] = "/VelloraLayer";

// The operators that open a marked sequence of `mark`, with the watermark group listed in the
// page's /Properties under `groupName`, and those that close it.
std::string markedSequenceOpening(const WatermarkMark& mark, const std::string& groupName);
inline constexpr char kMarkedSequenceClosing[] = "EMC EMC\n";

// The name of a watermark that an artifact's property list carries; none when Vellora did not
// mark it.
std::optional<std::string> markedWatermarkName(QPDFObjectHandle properties);

// A link annotation's name (/NM) saying that `mark` made it; `number` keeps it unique on its page.
std::string markedAnnotationName(const WatermarkMark& mark, int number);
// The watermark named in an annotation name made by markedAnnotationName; none for others.
std::optional<std::string> watermarkOfAnnotationName(const std::string& annotationName);

}  // namespace vellora
