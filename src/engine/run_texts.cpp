#include "engine/run_texts.h"

namespace vellora::runtext {

QString addingStatus(const QString& fileName, int page, int entryCount) {
    return QStringLiteral("Adding watermark to :") + fileName + QStringLiteral(" on page : ") +
           QString::number(page) + QStringLiteral(" / ") + QString::number(entryCount);
}

}  // namespace vellora::runtext
