#pragma once

#include <QString>

#include "documents/pdf_documents_data.h"

namespace vellora {

// Whether a document needs a password, in the order the "Password" column sorts them.
enum class PasswordState : int { None = 0, Unlocked = 1, Locked = 2 };

PasswordState passwordState(const CPDFDocmentsData& document);

// The "Password" cell: "Locked", "Unlock Succeed!" or empty. Never the password itself: a list
// file may hold a wrong one beside FileIsLock=0.
QString passwordStateText(PasswordState state);

// The "Information" cell of a document that holds a signature, from its addition until a run
// writes its result there.
inline const QString kSignedDocumentNote = QStringLiteral("Signed");

// The "Pages" cell: the count, or "Unknown" while it is not known (-1: a locked document).
QString pageCountText(int pageCount);

}  // namespace vellora
