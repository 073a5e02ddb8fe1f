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

}  // namespace vellora
