#pragma once

#include <QString>
#include <QStringList>

#include "hotdirs/hot_directory.h"
#include "model/watermark_data.h"

namespace vellora {

// What a hot directory is stamped with besides its own fields.
struct HotDirectoryInputs {
    CWatermarkList watermarks;
    QStringList passwords;
};

// Reads them as every front end does before it watches the directory: the watermarks of its list
// file as the file has them (a number outside its control's range is refused, not quietly
// changed), or `library` when it names none; with `only` the watermarks of those names alone,
// else the ticked ones, of which there must be one at least; and the passwords of its passwords
// file. False, with one line per problem in `problems`.
bool readHotDirectoryInputs(const HotDirectory& directory, const CWatermarkList& library,
                            const QStringList& only, HotDirectoryInputs& inputs,
                            QStringList& problems);

}  // namespace vellora
