#pragma once

#include <QString>

#include "pdflib/pdf_error.h"

#include <exception>
#include <memory>
#include <string>
#include <vector>

class QPDF;

namespace vellora {
class BufferedFileSource;
}

namespace vellora {

// A PDF file opened with its password, or why it could not be.
struct OpenedPdf {
    std::shared_ptr<QPDF> pdf;  // null on failure
    PdfError error = PdfError::None;
    QString errorText;     // the reason, without the file's name; never holds a password
    std::string password;  // the form of the password that opened it
    // What qpdf reads the file through: the file as it was opened, even if its name is given to
    // another file later.
    std::shared_ptr<BufferedFileSource> source;
};

// Opens the file the one way every reader of PDF files uses (analysis, loading, rendering): the
// password is tried as user and as owner password (empty: the empty user password), in each of
// its byte forms; damage that can be repaired is repaired. A file that none of them opens
// because of its protection gives PdfError::PasswordNeeded; a missing, unreadable or hopelessly
// damaged one PdfError::Failed.
OpenedPdf openPdfFile(const QString& path, const QString& password);

// "Damaged or not a PDF file: " and what was wrong, for damage found after opening as well.
QString damagedFileReason(const std::exception& error);

// The byte strings to try as the password of an encrypted file, best first: UTF-8 (what newer
// encryption expects) and, for text beyond ASCII, PDFDocEncoding (what older encryption expects).
std::vector<std::string> pdfPasswordCandidates(const QString& password);

}  // namespace vellora
