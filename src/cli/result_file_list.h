#pragma once

#include <QString>
#include <QStringList>

namespace vellora::cli {

// The results files that `names` stand for: a file as it is, a folder as the "*.jsonl" files in
// it, by name. False, with `error` set, for a name that is neither.
bool resultFilesOf(const QStringList& names, QStringList& files, QString& error);

}  // namespace vellora::cli
