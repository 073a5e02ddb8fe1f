#pragma once

#include <QSize>
#include <QString>

namespace vellora::ui {

// What the PDF editor learns about a source document.
struct PdfSourceInfo {
    int error = 0;   // 0 opened; 404 a password is needed or wrong; anything else unreadable
    QString reason;  // readable cause of an error (never a password)
    int pageCount = 0;
    QSize firstPagePixels;  // page 1 as shown, rendered at 75 dots per inch; empty if it failed
};

// Opens the source with the password through its own PDF library: the analysis gives the page
// count, and page 1 alone is read for its size. Blocks; call it on a worker thread.
PdfSourceInfo probePdfSource(const QString& path, const QString& password);

}  // namespace vellora::ui
