/*
 * Formats a byte count: below 1024 as plain bytes, otherwise divided by 1024 until under 1024, up
 * to GB, with two decimals; 1536 gives 1.50 KB.
 */
#include "documents/document_size_text.h"

namespace vellora {

QString documentSizeText(quint64 bytes) {
    if (bytes < 1024) return QStringLiteral("%1 bytes").arg(bytes);
    double value = double(bytes) / 1024.0;
    for (const char* unit : {"KB", "MB"}) {
        if (value < 1024.0) return QStringLiteral("%1 %2").arg(value, 0, 'f', 2).arg(unit);
        value /= 1024.0;
    }
    return QStringLiteral("%1 GB").arg(value, 0, 'f', 2);
}

}  // namespace vellora
