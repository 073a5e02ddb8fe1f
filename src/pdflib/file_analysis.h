#pragma once

#include <QString>

namespace vellora {

struct PdfFileAnalysis {
    int errorCode = 0;  // 0 ok, 404 password needed, 1 missing/unreadable/damaged
    int pageCount = -1;
    QString errorText;
};

// Opens the file just far enough to count its pages. An encrypted file that the given password
// (empty: the empty user password) does not open gives 404.
PdfFileAnalysis analysePdfFile(const QString& path, const QString& password);

}  // namespace vellora
