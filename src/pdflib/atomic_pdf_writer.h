#pragma once

#include <QString>

#include <functional>

class QPDF;
class QPDFWriter;

namespace vellora {

// Writes a document to a temporary file in the target's folder and renames it over the target
// once it is complete and on disk, so that the target is either the old file or the new one,
// never a partial file. A symbolic link is followed to the file it names. The new file keeps
// the permissions of the file it replaces. `configure` sets the writer up (encryption, modes).
bool writePdfAtomically(QPDF& pdf, const QString& path,
                        const std::function<void(QPDFWriter&)>& configure, QString& error);

}  // namespace vellora
