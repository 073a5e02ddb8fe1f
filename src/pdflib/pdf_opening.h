#pragma once

#include <QString>

#include <exception>
#include <memory>
#include <string>
#include <vector>

class QPDF;

namespace vellora {

// The library's code for "a password is needed to open this file", and for every other reason
// a file cannot be opened (missing, unreadable, damaged beyond repair).
inline constexpr int kPasswordNeededError = 404;
inline constexpr int kUnreadableFileError = 1;

// A PDF file opened with its password, or why it could not be.
struct OpenedPdf {
    std::shared_ptr<QPDF> pdf;  // null on failure
    int errorCode = 0;          // 0, kPasswordNeededError or kUnreadableFileError
    QString errorText;          // the reason, without the file's name; never holds a password
    std::string password;       // the form of the password that opened it
};

// Opens the file the one way every reader of PDF files uses (analysis, loading, rendering): the
// password is tried as user and as owner password (empty: the empty user password), in each of
// its byte forms; damage that can be repaired is repaired. A file that none of them opens
// because of its protection gives kPasswordNeededError; a missing, unreadable or hopelessly
// damaged one kUnreadableFileError.
OpenedPdf openPdfFile(const QString& path, const QString& password);

// "Damaged or not a PDF file: " and what was wrong, for damage found after opening as well.
QString damagedFileReason(const std::exception& error);

// The byte strings to try as the password of an encrypted file, best first: UTF-8 (what newer
// encryption expects) and, for text beyond ASCII, PDFDocEncoding (what older encryption expects).
std::vector<std::string> pdfPasswordCandidates(const QString& password);

}  // namespace vellora
