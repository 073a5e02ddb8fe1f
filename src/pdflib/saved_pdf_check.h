#pragma once

#include <QString>

#include <string>

namespace vellora {

// What a document just written must show when it is opened again.
struct SavedPdfExpectation {
    int pageCount = 0;
    // Opens the written file as a reader would (as user or owner password; empty for none).
    std::string password;
    // The key the written file must be encrypted with; empty when any key will do.
    std::string encryptionKey;
};

// Opens a written PDF file again the strict way, repairing nothing: its trailer and
// cross-reference must be sound, its page tree must count the expected pages, and a protected
// file must state the key length it is encrypted with, or readers derive another key and cannot
// read it. Only the trailer, the cross-reference and the page tree's root are read: the cost is
// that of opening the file, not of reading its pages. False with a reason otherwise.
bool checkSavedPdf(const QString& path, const SavedPdfExpectation& expected, QString& reason);

}  // namespace vellora
