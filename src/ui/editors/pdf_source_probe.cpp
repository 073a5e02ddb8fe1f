/*
 * Opens a PDF through a private PdfLibrary to learn its page count and the size of page 1 at 75
 * dpi. The analysis handle is released before page 1 is loaded with the same password.
 */
#include "ui/editors/pdf_source_probe.h"

#include <cmath>

#include "pdflib/pdf_library.h"

namespace vellora::ui {

namespace {

constexpr double kPictureDpi = 75.0;

// Points are 1/72 inch, so a 612-point width gives 612 × 75 / 72 = 637.5, which rounds to 638
// pixels.
int pixelsAt75Dpi(double points) {
    return static_cast<int>(std::round(points * kPictureDpi / 72.0));
}

}  // namespace

PdfSourceInfo probePdfSource(const QString& path, const QString& password) {
    PdfSourceInfo info;
    PdfLibrary library;
    const int analysis = library.AnalyseFile(path, password);
    if (analysis == 0) {
        // A failed analysis that reports code 0 is turned into 1, so the result never reads as
        // opened.
        info.error = library.LastErrorCode() != 0 ? library.LastErrorCode() : 1;
        info.reason = library.LastErrorText();
        return info;
    }
    info.pageCount = library.GetAnalysisInfo(analysis, 9).toInt();
    library.DeleteAnalysis(analysis);
    library.SetAdvancePassword(password);
    if (library.LoadPageFromFile(path, 1) == 1) {
        info.firstPagePixels =
            QSize(pixelsAt75Dpi(library.PageWidth()), pixelsAt75Dpi(library.PageHeight()));
    }
    return info;
}

}  // namespace vellora::ui
