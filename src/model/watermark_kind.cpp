#include "model/watermark_kind.h"

namespace vellora {

QString watermarkKindWord(int kind) {
    switch (kind) {
        case kTextKind:
            return QStringLiteral("Text");
        case kDateTimeKind:
            return QStringLiteral("Dynamic");
        case kImageKind:
            return QStringLiteral("Image");
        case kPdfKind:
            return QStringLiteral("PDF");
        case kShapeKind:
            return QStringLiteral("Shape");
        default:
            return QString();
    }
}

}  // namespace vellora
