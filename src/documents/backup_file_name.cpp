/*
 * Matches backup names: "a.BAK.pdf" and "a.BAK(2).PDF" match, "a.bak.pdf" does not.
 */
#include "documents/backup_file_name.h"

#include <QRegularExpression>

namespace vellora {

bool isBackupBesideName(const QString& fileName) {
    static const QRegularExpression backup(QStringLiteral("\\.BAK(\\([0-9]+\\))?\\.[pP][dD][fF]$"));
    return backup.match(fileName).hasMatch();
}

}  // namespace vellora
