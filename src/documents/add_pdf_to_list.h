#pragma once

#include <QString>

#include <optional>

#include "documents/pdf_documents_data.h"

namespace vellora {

// The one way a file enters the document list: the record gets the file's name, full path and
// size, and from an analysis with the empty password either its page count or, when it needs a
// password, FilePassword "Locked", FileIsLock 0 and FilePageCount -1. A file that cannot be
// analysed otherwise is still added (page count 0), so that the run reports it. A signed
// document gets the note "Signed" (a locked one once it is unlocked). Returns whether a record
// was appended: not for a path that is no file, not for a drop that is not ".pdf", and not when
// the list already holds the same document (same name and path).
bool AddPdfToList(CPDFDocmentsList& documents, const QString& path, bool fromDrop = false);

// A record of the file at `path` from its name and size alone, for a run whose workers open each
// file as they take it: usable without a password, its page count unknown (-1) until then.
// Nothing is read from the file. Nothing when the path is no file.
std::optional<CPDFDocmentsData> unreadPdfRecord(const QString& path);

}  // namespace vellora
