#pragma once

#include <QString>

#include "documents/pdf_documents_data.h"

namespace vellora {

// Opens the file of document `index` with the password. When it opens, the record keeps the
// password, becomes usable (FileIsLock 1) and gets its page count, and the note "Signed" when it
// holds a signature and no run has written a note yet; otherwise (wrong password,
// unreadable file, no such index) the record stays as it was and the result is false.
bool UnlockDocument(CPDFDocmentsList& documents, int index, const QString& password);

}  // namespace vellora
