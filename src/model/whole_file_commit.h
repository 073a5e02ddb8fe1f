#pragma once

#include <QSaveFile>

namespace vellora {

// Puts a QSaveFile's text in place only when all of it reached the disk. A write the disk cut
// short (full, quota) shows only in flush(): commit() alone would still replace the previous
// file with the truncated one.
bool commitWholeFile(QSaveFile& file);

}  // namespace vellora
