#include "qpdf_reason.h"

namespace vellora {

QString qpdfReason(const std::exception& e) {
    // qpdf prefixes messages with the file name and offset; the message itself is the reason.
    QString text = QString::fromLocal8Bit(e.what());
    const qsizetype colon = text.lastIndexOf(QStringLiteral(": "));
    return colon >= 0 ? text.mid(colon + 2) : text;
}

}  // namespace vellora
