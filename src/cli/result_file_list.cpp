/*
 * Expands results names in the order given: a folder adds its *.jsonl files sorted by name, and a
 * file is added as it is. The first name that is neither stops the expansion with an error, and
 * any files found before it stay appended.
 */
#include "cli/result_file_list.h"

#include <QDir>
#include <QFileInfo>

namespace vellora::cli {

bool resultFilesOf(const QStringList& names, QStringList& files, QString& error) {
    for (const QString& name : names) {
        const QFileInfo info(name);
        if (info.isDir()) {
            const QDir folder(name);
            for (const QString& file :
                 folder.entryList({QStringLiteral("*.jsonl")}, QDir::Files, QDir::Name)) {
                files.append(folder.filePath(file));
            }
        } else if (info.isFile()) {
            files.append(name);
        } else {
            error = QStringLiteral("%1: no such results file or folder").arg(name);
            return false;
        }
    }
    return true;
}

}  // namespace vellora::cli
