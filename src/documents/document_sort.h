#pragma once

#include "documents/pdf_documents_data.h"

namespace vellora {

// The columns of the document list, in their order.
enum class DocumentColumn : int { Name, Path, Size, Password, Pages, Information };
inline constexpr int kDocumentColumnCount = 6;

// The order of a stable sort of the list by a column, as indices into the list (the record that
// comes first, then the next):
// Name: FileName without regard to case, ties by FilePath without regard to case;
// Path: FilePath, case-sensitive; Size: unsigned; Pages: signed (unknown, -1, lowest);
// Information: the length of FileNote; Password: grouped, documents without a password, then
// those unlocked with one, then locked ones (descending reverses the groups), each group by name
// in the same direction.
QList<int> sortedOrder(const CPDFDocmentsList& list, DocumentColumn column, bool ascending);

}  // namespace vellora
