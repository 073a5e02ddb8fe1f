#pragma once

#include <QList>
#include <QString>

namespace vellora {

// A watched folder: the PDF files that arrive in it are stamped once each.
struct HotDirectory {
    enum class Action { SaveToFolder, SaveInPlace };

    QString inFolder;
    // The watermarks: those of a saved watermark list file, or (empty) the library's ticked ones.
    QString watermarkListFile;
    Action action = Action::SaveToFolder;
    QString outFolder;  // SaveToFolder: where the stamped files go, under their own names
    // Where an original goes once it is stamped; empty: it stays where it arrived.
    QString doneFolder;
    // Where a file that fails goes, beside a text file with the reason; empty: it stays where it
    // arrived (and is not tried again).
    QString errorFolder;
    // A file of passwords, one per line, tried on protected documents. It must be readable by its
    // owner alone, as the passwords are kept in it as they are.
    QString passwordsFile;
    int jobs = 1;  // documents stamped at the same time

    bool operator==(const HotDirectory&) const = default;
    // What stops it from being watched; empty when it can be.
    QString problem() const;
};

// The hot directories of a data folder, kept in a file of their own ("HotDirectories.json") so
// that saving the watermark library never loses them.
inline constexpr char kHotDirectoriesFileName[] = "HotDirectories.json";

// False, with `error` set, when the file exists but cannot be read or is not such a list; a
// missing file is an empty list.
bool loadHotDirectories(const QString& path, QList<HotDirectory>& directories, QString& error);
// Written through a temporary file renamed over the target.
bool saveHotDirectories(const QString& path, const QList<HotDirectory>& directories,
                        QString& error);

// The passwords of a passwords file; false, with `error` set, when it cannot be read or others
// than its owner may read it.
bool readPasswordsFile(const QString& path, QStringList& passwords, QString& error);

}  // namespace vellora
