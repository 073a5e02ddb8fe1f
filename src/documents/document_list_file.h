#pragma once

#include <QString>

#include "documents/pdf_documents_data.h"

namespace vellora {

// The document list in a "*.lis" file: "Main"/"FileCount" and one section "FileList<n>" per
// document with "FileName", "FilePath", "FilePageCount", "FilePassword" (scrambled), "FileIsLock",
// "FileSize" (unsigned 64-bit) and "FileNote". Page plans and icons are not stored.

// Writes the list (keeping whatever else the file holds) atomically. False with *error set when
// the file cannot be written; the previous file is then untouched.
bool ExportDocumentList(const CPDFDocmentsList& list, const QString& filePath,
                        QString* error = nullptr);

// Empties the list and reads one record per section, as stored: no duplicate check, no check
// that the files exist. The page count is the exception: a stored count is not trusted, and each
// record's is -1 (not known) until read from the document (readPageCount). An entry that names
// something other than a regular file gets that for its note. A missing file gives an empty list
// and false (with *error set), as do an unreadable one and a file without the "Main" section
// (not a document list).
bool ImportDocumentList(CPDFDocmentsList& list, const QString& filePath, QString* error = nullptr);

}  // namespace vellora
