/*
 * Gathers what a hot directory is stamped with before it is watched: the watermark list, narrowed
 * to the named or ticked ones and checked, and the passwords. A list file that fails to load, an
 * unknown name, or nothing ticked stops at once. Range and password problems are all collected.
 */
#include "hotdirs/hot_directory_inputs.h"

#include <algorithm>

#include "model/watermark_list_store.h"
#include "model/watermark_number_check.h"

namespace vellora {

bool readHotDirectoryInputs(const HotDirectory& directory, const CWatermarkList& library,
                            const QStringList& only, HotDirectoryInputs& inputs,
                            QStringList& problems) {
    problems.clear();
    QString error;
    if (directory.watermarkListFile.isEmpty()) {
        // The library is copied, so ticking by name below never changes the caller's list.
        inputs.watermarks = library;
    } else {
        WatermarkLoadOptions loading;
        loading.settleOutOfRange = false;
        if (!LoadWatermarkListFile(inputs.watermarks, directory.watermarkListFile, error,
                                   loading)) {
            problems << error;
            return false;
        }
    }
    if (!only.isEmpty() && !tickOnlyNamed(inputs.watermarks, only, error)) {
        problems << error;
        return false;
    }
    const bool anyTicked = std::any_of(inputs.watermarks.cbegin(), inputs.watermarks.cend(),
                                       [](const CWatermarkData& w) { return w.WMOnCheck != 0; });
    if (!anyTicked) {
        problems << (directory.watermarkListFile.isEmpty()
                         ? QStringLiteral("no watermark of the library is ticked")
                         : QStringLiteral("no watermark is ticked in %1")
                               .arg(directory.watermarkListFile));
        return false;
    }
    // Every out-of-range watermark adds its own line, and none of them keeps the passwords file
    // from being read.
    problems << outOfRangeProblems(inputs.watermarks);
    if (!directory.passwordsFile.isEmpty() &&
        !readPasswordsFile(directory.passwordsFile, inputs.passwords, error)) {
        problems << error;
    }
    return problems.isEmpty();
}

}  // namespace vellora
