#pragma once

#include <QString>

namespace vellora {

// A document list is data: an entry is opened or copied only when it names a regular file (a
// symbolic link counts as what it leads to). Empty when the path is such a file; otherwise why
// it is refused, for the entry's note: "Not a regular file: a FIFO" and the like. A path where
// nothing is is not refused here: opening it reports the missing file as before.
QString notRegularFileReason(const QString& path);

}  // namespace vellora
