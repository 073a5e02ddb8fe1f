// Any bytes opened as a PDF document and stamped through PdfLibrary and the engine's drawing:
// a damaged file is refused or stamped, never a crash, and nothing escapes an operation.
#include <QFile>
#include <QTemporaryDir>

#include <cstdlib>

#include "engine/page_plan.h"
#include "engine/watermark_drawing.h"
#include "pdflib/pdf_library.h"

using namespace vellora;

namespace {

// Two marks, both with WMOnCheck set. The first is a type-0 text with the %PageNumber% and %Title%
// macros, an underline and a link. The second is a type-4 shape with AsBK set.
CWatermarkList watermarks() {
    CWatermarkData text;
    text.SetType(0);
    text.WMOnCheck = 1;
    text.pText()->Text = QStringLiteral("Fuzz %PageNumber% %Title%");
    text.pText()->Font = QStringLiteral("Helvetica");
    text.pText()->Underline = 1;
    text.pText()->AppLink = 1;
    text.pText()->LinkSel = 1;
    CWatermarkData behind;
    behind.SetType(4);
    behind.WMOnCheck = 1;
    behind.pShape()->AsBK = 1;
    behind.pShape()->Type = 2;
    return {text, behind};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Both are static, so the folder and the list are made once per process, and each input
    // overwrites the same input.pdf in that folder.
    static QTemporaryDir dir;
    static const CWatermarkList marks = watermarks();
    const QString path = dir.filePath(QStringLiteral("input.pdf"));
    const QString saved = dir.filePath(QStringLiteral("saved.pdf"));
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), static_cast<qint64>(size));
    file.close();

    PdfLibrary library;
    const int analysis = library.AnalyseFile(path, QString());
    // A positive analysis handle is released before the file is loaded again for stamping.
    if (analysis > 0) library.DeleteAnalysis(analysis);
    if (library.LoadFromFile(path) != 1) {
        if (library.LastErrorText().isEmpty()) std::abort();  // refused with a reason
        return 0;
    }
    const int document = library.SelectedDocument();
    const int pages = library.PageCount();
    library.GetInformation(2);
    // Page scaling's steps, on the first page.
    if (library.SelectPage(1) == 1 && library.ClonePages(1, 1, 1) == 1) {
        // The page numbered pages + 1 is captured, one past the count read before the clone; the
        // first page is then selected again to draw it on.
        const int capture = library.CapturePage(pages + 1);
        library.SelectPage(1);
        if (capture > 0) library.DrawCapturedPage(capture, 10, 200, 100, 150);
    }
    SSetting settings;
    // std::min caps the plan at 8 pages with default settings. A count of 0 or less passes through
    // as it is.
    const QList<STWatermarkListOnPage> plan = buildPagePlan(std::min(pages, 8), settings, marks);
    // The two callbacks answer true and 0 on every call.
    WatermarkDrawing drawing(
        library, marks, [] { return true; }, [](const QString&) { return 0; });
    // A fixed date and time make the macros expand alike on each run of the same input.
    if (drawing.prepare(plan, TextMacroInputs{}, QDateTime(QDate(2011, 3, 5), QTime(9, 4, 3)))) {
        drawing.drawPlan(plan, pages, {});
    }
    // The loaded document is selected again before its information is set and it is saved, since
    // the steps above select pages and draw.
    library.SelectDocument(document);
    library.SetInformation(6, QStringLiteral("fuzz"));
    // An encrypted input is told to keep its original protection before saving.
    if (library.IsEncrypted()) library.KeepOriginalProtection();
    if (library.SaveToFile(saved) == 1) {
        PdfLibrary again;
        if (again.LoadFromFile(saved) != 1) std::abort();  // what was saved opens again
    }
    return 0;
}
