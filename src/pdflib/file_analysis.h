#pragma once

#include <QString>

#include "pdflib/pdf_error.h"

namespace vellora {

struct PdfFileAnalysis {
    PdfError error = PdfError::None;
    int pageCount = -1;
    // It holds a signature that rewriting the file would invalidate.
    bool isSigned = false;
    QString errorText;
};

// The one way to learn a file's page count without loading it, for the document list, the
// command line and the library's AnalyseFile alike: opens the file just far enough to count its
// pages. An encrypted file that the given password (empty: the empty user password) does not
// open, as user or owner password, gives PdfError::PasswordNeeded. A file that is missing,
// unreadable or damaged beyond repair gives PdfError::Failed with a reason in errorText; damage
// that can be repaired still gives the page count.
PdfFileAnalysis analysePdfFile(const QString& path, const QString& password);

}  // namespace vellora
