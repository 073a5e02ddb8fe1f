#pragma once

#include <QString>
#include <QStringList>

namespace vellora {

// Backup copy beside the source: "BAK." goes before the file's "pdf" extension (report.pdf
// gives report.BAK.pdf); a name without that extension gets ".BAK" appended. Only the file name
// is looked at, never the folders above it.
QString backupBesidePath(const QString& filePath);
// Backup copy in a backup folder: the folder and the file's name.
QString backupInFolderPath(const QString& folder, const QString& fileName);

// The path with "(n)" put before the extension of its file name ("bk/r.pdf" gives "bk/r(1).pdf",
// "r.BAK.pdf" gives "r.BAK(1).pdf"), or at its end when the name has none.
QString numberedPath(const QString& path, int n);

// Where save-as writes the document at `index` of a run whose documents have `fileNames`:
// with several documents "(name)" is inserted before the extension of the chosen path, with the
// position appended when another document's name occurs inside this one; ".pdf" is appended
// when the result does not end in a "pdf" extension.
QString saveAsTarget(const QString& chosenPath, const QStringList& fileNames, int index);

// Where save-as into a folder writes the document named `fileName` at `index` of the run: its own
// name in the folder, with its position inserted before the extension when `nameShared` (another
// document of the run has that name).
QString saveAsFolderTarget(const QString& folder, const QString& fileName, int index,
                           bool nameShared);

}  // namespace vellora
