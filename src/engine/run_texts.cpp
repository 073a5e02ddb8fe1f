/*
 * Builds the two status and note texts that need a file name or numbers.
 */
#include "engine/run_texts.h"

namespace vellora::runtext {

QString addingStatus(const QString& fileName, int page, int entryCount) {
    return QStringLiteral("Adding watermark to :") + fileName + QStringLiteral(" on page : ") +
           QString::number(page) + QStringLiteral(" / ") + QString::number(entryCount);
}

// firstEntry is inserted as given, so the caller passes it counted from 1.
QString duplicateNote(int firstEntry) {
    return QStringLiteral("Skipped: the same file as entry %1 of the list, which is stamped once")
        .arg(firstEntry);
}

}  // namespace vellora::runtext
