#pragma once

#include <QString>

#include <functional>

#include "atomic_file.h"

class QPDF;
class QPDFWriter;

namespace vellora {

// Writes a document completely into a file that waits beside the target to replace it (see
// writeFilePending, with its options); `configure` sets the writer up (encryption, modes). Nothing
// is pending on failure (`error` says why).
PendingFile writePdfPending(QPDF& pdf, const QString& path,
                            const std::function<void(QPDFWriter&)>& configure, QString& error,
                            const PendingFileOptions& options = {});

}  // namespace vellora
