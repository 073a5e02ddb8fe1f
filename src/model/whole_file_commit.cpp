/*
 * Flushes first and cancels on failure, so the previous file stays in place.
 */
#include "model/whole_file_commit.h"

namespace vellora {

bool commitWholeFile(QSaveFile& file) {
    if (!file.flush()) {
        file.cancelWriting();
        return false;
    }
    return file.commit();
}

}  // namespace vellora
