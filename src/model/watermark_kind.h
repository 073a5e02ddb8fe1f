#pragma once

#include <QString>

namespace vellora {

// Kind codes of a watermark (`WMType`).
enum WatermarkKind : int {
    kNoKind = -1,
    kTextKind = 0,
    kDateTimeKind = 1,
    kImageKind = 2,
    kPdfKind = 3,
    kShapeKind = 4,
};

inline bool isWatermarkKind(int kind) {
    return kind >= kTextKind && kind <= kShapeKind;
}

// "Text", "Dynamic", "Image", "PDF", "Shape"; empty for anything else.
QString watermarkKindWord(int kind);

// Units of the displayed lengths (`Units`).
enum DisplayUnit : int { kInches = 0, kMillimeters = 1, kPoints = 2 };

// `LinkSel`.
enum LinkKind : int { kLinkWeb = 0, kLinkSameDocument = 1, kLinkOtherPdf = 2 };

// `LinkPageCBSel`.
enum RelativeLinkTarget : int {
    kNoRelativeTarget = -1,
    kNextPage = 0,
    kPreviousPage = 1,
    kLastPage = 2,
};

// Shape `Type`.
enum ShapeType : int { kShapeLines = 0, kShapeRectangle = 1, kShapeCircle = 2 };

}  // namespace vellora
