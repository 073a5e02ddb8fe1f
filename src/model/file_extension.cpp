/*
 * Appends a dot and the extension to a path unless its last suffix already matches it, ignoring
 * case.
 */
#include "model/file_extension.h"

#include <QFileInfo>

namespace vellora {

QString withFileExtension(const QString& path, const QString& extension) {
    if (QFileInfo(path).suffix().compare(extension, Qt::CaseInsensitive) == 0) return path;
    return path + u'.' + extension;
}

}  // namespace vellora
