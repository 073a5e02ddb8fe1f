#pragma once

#include <QString>

#include <cstdio>
#include <functional>

namespace vellora {

// Writes a file through a temporary file of a unique name in the target's folder, renamed over
// the target once it is complete and on disk: the target is then either the old file or the new
// one, never a partial file, and writers working at the same time never share a temporary file.
// A symbolic link is followed to the file it names; the new file keeps the permissions of the
// file it replaces. `produce` writes the contents to the stream it is given and returns false
// with a reason when it cannot. False with `error` set on any failure; the target is then as it
// was.
bool writeFileAtomically(const QString& path,
                         const std::function<bool(std::FILE* file, QString& reason)>& produce,
                         QString& error);

// A copy of `source` written as above to `target`.
bool copyFileAtomically(const QString& source, const QString& target, QString& error);

}  // namespace vellora
