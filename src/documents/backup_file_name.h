#pragma once

#include <QString>

namespace vellora {

// Whether a file name is that of a backup a run made beside its source: "NAME.BAK.pdf", or
// "NAME.BAK(n).pdf" when the run had to number it (the extension in any letter case). Folder
// searches leave such files out, so that a later run never stamps an earlier run's backups.
bool isBackupBesideName(const QString& fileName);

}  // namespace vellora
