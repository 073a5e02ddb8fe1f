#pragma once

#include <QString>

namespace vellora {

// The settings beyond those of "RunVar.ini", kept in "Vellora.ini" in the data folder: other
// copies of the program rewrite "RunVar.ini" whole and would drop keys they do not know. Every
// setting added from now on belongs here.
struct ExtendedSettings {
    // [General] BreakSignatures: a signed document that cannot be stamped without invalidating
    // its signatures is stamped anyway instead of failing.
    bool breakSignatures = false;
    // [General] ReplaceSameName: before a watermark is stamped, what earlier runs stamped of a
    // watermark of the same name is taken off, so stamping again replaces instead of stacking.
    bool replaceSameName = false;

    // The file's values, the default for each key that is missing or not understood; all the
    // defaults when the file is missing or cannot be read.
    static ExtendedSettings load(const QString& filePath);
    // Writes these keys into the file and keeps every other line of it, through a new file
    // renamed over the old one. False with *error set when it cannot be written, or when the
    // file exists but cannot be read (its other keys would be lost).
    bool save(const QString& filePath, QString* error = nullptr) const;

    bool operator==(const ExtendedSettings&) const = default;
};

}  // namespace vellora
