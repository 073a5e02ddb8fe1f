/*
 * Tries "Copy of " + name, then "Copy(2) of ", "Copy(3) of " and so on until findByName returns
 * below zero.
 */
#include "library/watermark_copy_name.h"

namespace vellora {

QString copyWatermarkName(const CWatermarkList& list, const QString& name) {
    QString candidate = QStringLiteral("Copy of ") + name;
    for (int counter = 2; findByName(list, candidate) >= 0; ++counter) {
        candidate = QStringLiteral("Copy(%1) of ").arg(counter) + name;
    }
    return candidate;
}

}  // namespace vellora
