#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "engine_test_documents.h"
#include "pdflib/pdf_library.h"
#include "preview/document_preview.h"
#include "preview/first_page_cache.h"
#include "preview_test_pages.h"
#include "support/gui_application.h"
#include "support/picture_comparison.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

using test::corpusFile;

const QDateTime kNow(QDate(2024, 2, 29), QTime(16, 5, 9));

CWatermarkData textKind(bool behind) {
    CWatermarkData w = test::textWatermark(QStringLiteral("%Filename% p.%PageNumber%"), 3, 40);
    STextWM& t = *w.pText();
    t.StandardFont = 0;
    t.EmFont = 1;
    t.Font = QStringLiteral("DejaVu Sans");
    t.CharSize = 40;
    t.Rotation = 30;
    t.EffectOp = 70;
    t.Shadow = 1;
    t.AsBK = behind ? 1 : 0;
    t.AppLink = 1;
    t.LinkWeb = QStringLiteral("https://example.org");
    t.LinkBorder = 1;
    return w;
}

CWatermarkData dateTimeKind() {
    CWatermarkData w;
    w.SetType(1);
    w.WMOnCheck = 1;
    SDateTimeWM& d = *w.pDateTime();
    d.Text = QStringLiteral("Printed {yyyy-MM-dd HH:mm}");
    d.Font = QStringLiteral("Helvetica");
    d.CharSize = 18;
    d.Position = 8;
    d.PTop = d.PBottom = d.PLeft = d.PRight = 30;
    d.PageBorder = 1;
    d.PageFill = 1;
    d.PageFillColor = 0xE0FFE0;
    return w;
}

CWatermarkData imageKind(bool behind) {
    CWatermarkData w =
        test::imageWatermark(corpusFile(QStringLiteral("pysample-image.jpg")), 240, 160, 0, 50);
    w.pImage()->Rotation = 15;
    w.pImage()->EffOpacity = 80;
    w.pImage()->AsBK = behind ? 1 : 0;
    return w;
}

CWatermarkData pdfPageKind() {
    CWatermarkData w =
        test::pdfPageWatermark(corpusFile(QStringLiteral("pysample-minimal-document.pdf")), {1});
    w.pPDF()->EffOpacity = 50;
    return w;
}

CWatermarkData shapeKind(bool behind) {
    CWatermarkData w = test::shapeWatermark(2, 200, 150, 6, 60);
    w.pShape()->LineClr = 0x0000C0;
    w.pShape()->LineWeight = 4;
    w.pShape()->EffOpacity = 60;
    w.pShape()->AsBK = behind ? 1 : 0;
    return w;
}

struct Page {
    const char* name;
    double width;
    double height;
    int rotate;
};

struct Kind {
    const char* name;
    CWatermarkList watermarks;
};

// The preview of page 1 and poppler's picture of page 1 of what the batch run wrote, for every
// kind alone and for all five together (two of them behind the content), on a portrait, a
// landscape and a turned page. Tolerance: both pictures are averaged over 3 x 3 pixels; each
// channel of a pixel must then lie within the range of the other picture's 3 x 3 neighbours
// widened by 48 levels (of 255), and at most 0.01 % of the pixels (11 of about 113,000) may fall
// outside: the two renderers draw the standard fonts, which neither file embeds, with outlines of
// their own.
TEST(PreviewMatchesRun, PageOneLooksAsTheRunStampsItForEveryKindAndPageShape) {
    test::ensureGuiApplication();
    const Page pages[] = {
        {"portrait", 595, 842, 0}, {"landscape", 842, 595, 0}, {"turned", 595, 842, 90}};
    const Kind kinds[] = {
        {"text", {textKind(false)}},
        {"date and time", {dateTimeKind()}},
        {"image", {imageKind(false)}},
        {"PDF page", {pdfPageKind()}},
        {"shape", {shapeKind(false)}},
        {"all five",
         {shapeKind(true), textKind(true), imageKind(false), pdfPageKind(), dateTimeKind()}},
    };
    QTemporaryDir dir;
    PdfLibrary library;
    FirstPageCache cache;
    for (const Page& page : pages) {
        const QString document = dir.filePath(QStringLiteral("%1.pdf").arg(page.name));
        test::writePatternPdf(document, page.width, page.height, page.rotate);
        for (const Kind& kind : kinds) {
            SCOPED_TRACE(page.name);
            SCOPED_TRACE(kind.name);
            CPDFDocmentsList documents{test::documentRecord(document)};
            RunParameters parameters = test::noBackup();
            parameters.mode = RunMode::SaveAs;
            parameters.saveAsPath = dir.filePath(QStringLiteral("stamped.pdf"));
            parameters.now = kNow;
            ASSERT_EQ(test::runBatch(documents, kind.watermarks, parameters).succeeded, 1);

            DocumentPreviewRequest request;
            request.documentIndex = 0;
            request.document = documents.first();
            request.watermarks = kind.watermarks;
            request.settings = parameters.settings;
            request.pixelSize = QSize(400, 400);
            const QImage preview = renderDocumentPreview(library, request, cache, kNow);
            const bool landscape = page.width > page.height || page.rotate == 90;
            ASSERT_EQ(preview.size(), landscape ? QSize(400, 283) : QSize(283, 400));

            const QImage stamped = test::popplerPicture(parameters.saveAsPath, 1, preview.size());
            ASSERT_FALSE(stamped.isNull());
            const test::PictureMismatch mismatch = test::comparePictures(preview, stamped, 48, 1);
            EXPECT_LE(mismatch.share, 0.0001) << mismatch.describe().toStdString();
        }
    }
}

}  // namespace
}  // namespace vellora
