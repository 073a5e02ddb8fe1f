#pragma once

#include <QString>

class QPDF;

#include "pdflib/pdf_opening.h"

namespace vellora {

struct PdfFileAnalysis {
    int errorCode = 0;  // 0 ok, 404 password needed, 1 missing/unreadable/damaged
    int pageCount = -1;
    QString errorText;
};

// Opens the file just far enough to count its pages. An encrypted file that the given password
// (empty: the empty user password) does not open, as user or owner password, gives 404. A file
// that is missing, unreadable or damaged beyond repair gives 1 with a reason in errorText;
// damage that can be repaired still gives the page count.
PdfFileAnalysis analysePdfFile(const QString& path, const QString& password);

// The root page node's /Count, or 0 when it is missing or cannot be right. Reading it touches two
// objects, where walking the tree of a large document parses thousands.
int declaredPageCount(QPDF& pdf);

}  // namespace vellora
