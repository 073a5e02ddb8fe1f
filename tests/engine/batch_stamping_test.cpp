/*
 * Runs the batch stamper over small generated or copied PDFs and checks the outcome by rendering
 * pages, reading extracted text, fonts, annotations and page counts. Each test builds one or more
 * watermark records, runs them through test::runBatch and checks the reported success count before
 * it inspects the output files. The BatchStamping fixture gives each test its own temporary
 * directory, so file names never clash between tests. Placement is checked with regions given in
 * points from the bottom-left corner, and colour is checked as a share of pixels near a target
 * colour.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include "engine/batch_run.h"
#include "engine/run_texts.h"
#include "engine_test_documents.h"
#include "support/large_pictures.h"
#include "support/pdf_render_check.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

using test::renderPage;

// Reference colours for the coverage checks; most watermarks in these tests draw in pure red, so
// kRed is the usual target.
const QColor kRed(255, 0, 0);
const QColor kBlue(0, 0, 255);
const QColor kWhite(255, 255, 255);

// Fixture whose temporary directory holds every file a test writes; QTemporaryDir removes it when
// the fixture is destroyed.
class BatchStamping : public ::testing::Test {
  protected:
    QString file(const QString& name) const { return dir.filePath(name); }
    // Writes a blank PDF with the given number of pages into the test directory and returns its
    // path, so a test can name a file and create it in one step.
    QString blank(const QString& name, int pages) const {
        test::writeBlankPdf(file(name), pages);
        return file(name);
    }
    QTemporaryDir dir;
};

// The annotation dictionaries of page n, in the order of /Annots.
QList<QJsonObject> annotations(const QString& pdf, int page) {
    // Resolves the /Annots entry and then each of its elements, because either may be an indirect
    // reference rather than an inline object; a page with no /Annots gives an empty list.
    const test::PdfObjects objects = test::readPdfObjects(pdf);
    QList<QJsonObject> found;
    for (const QJsonValue& a :
         objects.resolve(objects.pageDictionary(page).value("/Annots")).toArray()) {
        found.append(objects.resolve(a).toObject());
    }
    return found;
}

// Builds a rectangle from the two corner points of /Rect; normalized() is needed because a PDF may
// give any two opposite corners, so width and height stay positive for the comparisons below.
QRectF rectOf(const QJsonObject& annotation) {
    const QJsonArray r = annotation.value("/Rect").toArray();
    return QRectF(QPointF(r.at(0).toDouble(), r.at(1).toDouble()),
                  QPointF(r.at(2).toDouble(), r.at(3).toDouble()))
        .normalized();
}

// Share of red pixels in a region of page n (x, y bottom edge, in points).
double redIn(const QString& pdf, int page, QRectF region) {
    // Renders at 36 and measures how much of the region is within a tolerance of 60 of pure red;
    // the result is a share, so 0.0 means no red pixel and 0.9 means almost all.
    return renderPage(pdf, page, 36).coverage(region, kRed, 60);
}

// Checks one grid position per case: position 0 must land near the bottom left, 8 near the top
// right and 3 round the centre, and each case also checks an area where the text must not appear.
TEST_F(BatchStamping, TextLandsInItsGridCellInsideTheMargins) {
    struct Case {
        int position;
        QRectF inside;   // where the text must show
        QRectF outside;  // and where it must not
    } const cases[] = {
        {0, {40, 40, 60, 15}, {40, 700, 200, 60}},
        {8, {400, 750, 150, 15}, {40, 40, 200, 60}},
        {3, {260, 385, 80, 20}, {40, 40, 200, 60}},
    };
    for (const Case& c : cases) {
        // Tags any failure inside the loop with the case's position, since all three cases run in
        // one test.
        SCOPED_TRACE(c.position);
        const QString pdf = blank(QStringLiteral("grid%1.pdf").arg(c.position), 1);
        CPDFDocmentsList docs{test::documentRecord(pdf)};
        CWatermarkData w = test::textWatermark(QStringLiteral("MMMMMMMM"), c.position, 30);
        w.pText()->CharSize = 30;
        const RunResults r = test::runBatch(docs, {w});
        // Streams the document's note on failure, so a failed run reports why it failed and not
        // only a count.
        ASSERT_EQ(r.succeeded, 1) << docs[0].FileNote.toStdString();
        EXPECT_EQ(docs[0].FileNote, runtext::kSucceeded);
        // With eight wide "M" glyphs at size 30, a tenth of the inner region should turn red if
        // the text is there.
        EXPECT_GT(redIn(pdf, 1, c.inside), 0.1);
        EXPECT_EQ(redIn(pdf, 1, c.outside), 0.0);
        // The margins hold: nothing in the 30-point band along the edges.
        EXPECT_EQ(redIn(pdf, 1, {0, 0, 600, 25}), 0.0);
        EXPECT_EQ(redIn(pdf, 1, {0, 775, 600, 25}), 0.0);
    }
}

// Stamps four variants of one text watermark, each limited to its own page, so every page shows
// exactly one effect in isolation.
TEST_F(BatchStamping, OpacityRotationFitAndTiling) {
    const QString pdf = blank(QStringLiteral("look.pdf"), 4);
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    CWatermarkData half = test::textWatermark(QStringLiteral("MMMMMMMM"), 3);
    half.pText()->CharSize = 40;
    half.pText()->EffectOp = 50;
    half.pText()->PageOnSel = 1;
    half.pText()->PageNum = QStringLiteral("1");
    // Each variant is copied from the previous one and changes only the fields that differ, so
    // turned keeps half's size and position, and fit and tiled inherit full opacity.
    CWatermarkData turned = half;
    turned.setName(QStringLiteral("turned"));
    turned.pText()->EffectOp = 100;
    turned.pText()->Rotation = 90;
    turned.pText()->PageNum = QStringLiteral("2");
    CWatermarkData fit = turned;
    fit.setName(QStringLiteral("fit"));
    fit.pText()->Rotation = 0;
    fit.pText()->FixOrFit = 0;
    fit.pText()->PageNum = QStringLiteral("3");
    CWatermarkData tiled = fit;
    tiled.setName(QStringLiteral("tiled"));
    tiled.pText()->FixOrFit = 1;
    tiled.pText()->TileStyle = 1;
    tiled.pText()->CharSize = 20;
    tiled.pText()->PageNum = QStringLiteral("4");
    ASSERT_EQ(test::runBatch(docs, {half, turned, fit, tiled}).succeeded, 1);

    // Half opacity: pink, not red.
    const test::RenderedPage p1 = renderPage(pdf, 1, 36);
    // Red at 50 % opacity over white blends to about (255, 128, 128): 255 in red and half of 255
    // in green and blue, so pink must show and pure red must not.
    EXPECT_GT(p1.coverage({250, 395, 100, 15}, QColor(255, 128, 128), 30), 0.15);
    EXPECT_EQ(p1.coverage({250, 395, 100, 15}, kRed, 30), 0.0);
    // Turned a quarter: tall and narrow round the centre.
    EXPECT_GT(redIn(pdf, 2, {280, 300, 40, 200}), 0.1);
    EXPECT_EQ(redIn(pdf, 2, {100, 390, 150, 20}), 0.0);
    // Fitted into the 580-point-wide margin box: reaches near both side margins.
    EXPECT_GT(redIn(pdf, 3, {15, 350, 40, 100}), 0.1);
    EXPECT_GT(redIn(pdf, 3, {545, 350, 40, 100}), 0.1);
    // Tiled over the whole page, corners included.
    for (QRectF corner : {QRectF(0, 0, 150, 100), QRectF(450, 700, 150, 100)}) {
        EXPECT_GT(redIn(pdf, 4, corner), 0.05);
    }
}

// A blue shape stamped behind the content must stay invisible under the opaque grey page, while a
// text watermark drawn in front still shows.
TEST_F(BatchStamping, BehindTheContentIsHiddenByOpaqueContent) {
    // Left half of the page white, right half grey (opaque content).
    const QString pdf = file(QStringLiteral("half.pdf"));
    // The page is filled with grey over its whole 600 x 800 size, which is why the centre region
    // below should read grey.
    test::writeColourPagesPdf(pdf, {QColor(128, 128, 128)}, 600, 800);
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    CWatermarkData behind = test::shapeWatermark(1, 200, 200, 3);
    behind.pShape()->AsBK = 1;
    CWatermarkData front = test::textWatermark(QStringLiteral("MMMM"), 0, 50);
    ASSERT_EQ(test::runBatch(docs, {behind, front}).succeeded, 1);
    const test::RenderedPage page = renderPage(pdf, 1, 36);
    EXPECT_EQ(page.coverage({250, 350, 100, 100}, kBlue, 40), 0.0);
    EXPECT_GT(page.coverage({250, 350, 100, 100}, QColor(128, 128, 128), 10), 0.9);
    EXPECT_GT(redIn(pdf, 1, {55, 55, 60, 10}), 0.2);
}

// Checks text macros: %PageNumber% counts from the first stamped page, and %PageNumber:N% starts
// that count at N.
TEST_F(BatchStamping, PageNumbersFileNameTitleAndSigns) {
    const QString pdf = blank(QStringLiteral("numbers.pdf"), 8);
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    CWatermarkData plain = test::textWatermark(QStringLiteral("P%PageNumber%/%Filename%%reg%"), 0);
    plain.pText()->PageOnSel = 1;
    plain.pText()->PageNum = QStringLiteral("3-6");
    plain.pText()->CharSize = 10;
    CWatermarkData started = plain;
    started.setName(QStringLiteral("started"));
    // started keeps plain's page range 3-6 and only changes text and position, so both stamps land
    // on the same four pages without overlapping.
    started.pText()->Text = QStringLiteral("Q%PageNumber:3%");
    started.pText()->Position = 8;
    ASSERT_EQ(test::runBatch(docs, {plain, started}).succeeded, 1);
    for (int page = 3; page <= 6; ++page) {
        const QString text = test::pdfText(pdf, page, page);
        // The plain stamp numbers pages from its first stamped page: page 3 gives P1 and page 6
        // gives P4, with %Filename% becoming the file name and %reg% the registered sign.
        EXPECT_TRUE(text.contains(QStringLiteral("P%1/numbers.pdf\u00AE").arg(page - 2)))
            << page << ": " << text.toStdString();
        // The ":3" start makes the first stamped page read 3, so on pages 3 to 6 the number equals
        // the page number.
        EXPECT_TRUE(text.contains(QStringLiteral("Q%1").arg(page))) << text.toStdString();
    }
    // Pages just outside the range 3-6 carry neither stamp.
    EXPECT_FALSE(test::pdfText(pdf, 2, 2).contains(QLatin1Char('P')));
    EXPECT_FALSE(test::pdfText(pdf, 7, 7).contains(QLatin1Char('P')));
}

// A three-page source stamped on a seven-page document is used cyclically: page n gets source page
// ((n - 1) mod 3) + 1, so page 7 is red again.
TEST_F(BatchStamping, PdfPagesCycleThroughTheSourceAndAddNoPage) {
    const QString source = file(QStringLiteral("source.pdf"));
    test::writeColourPagesPdf(source, {QColor(255, 0, 0), QColor(0, 255, 0), QColor(0, 0, 255)});
    const QString pdf = blank(QStringLiteral("seven.pdf"), 7);
    const QString two = blank(QStringLiteral("two.pdf"), 2);
    // A second, shorter document in the same run shows that stamping adds no pages when a document
    // has fewer pages than the source.
    CPDFDocmentsList docs{test::documentRecord(pdf), test::documentRecord(two)};
    RunParameters p = test::noBackup();
    ASSERT_EQ(test::runBatch(docs, {test::pdfPageWatermark(source, {1, 2, 3})}, p).succeeded, 2);
    const QColor expected[] = {Qt::red, Qt::green, Qt::blue, Qt::red, Qt::green, Qt::blue, Qt::red};
    for (int page = 1; page <= 7; ++page) {
        SCOPED_TRACE(page);
        const test::RenderedPage r = renderPage(pdf, page, 36);
        // The centre of each page shows the source page's colour, in the order given by the table
        // above.
        EXPECT_GT(r.coverage({150, 150, 300, 500}, expected[page - 1], 30), 0.9);
        EXPECT_GT(r.coverage({0, 0, 600, 80}, kWhite, 10), 0.9);  // outside the margins
    }
    EXPECT_EQ(test::pdfPageCount(pdf), 7);
    EXPECT_EQ(test::pdfPageCount(two), 2);
    // qpdf's structural check confirms that the stamped file is still a valid PDF.
    EXPECT_TRUE(test::qpdfCheck(pdf).ok());
}

// Places a 40 x 20 picture stretched into a 200 x 100 box, the same picture turned a quarter, and
// a filled shape, each on its own page.
TEST_F(BatchStamping, ImageAndShapeAtTheirBoxesWithRotation) {
    const QString png = file(QStringLiteral("red.png"));
    test::writeColourPng(png, kRed, 40, 20);
    const QString pdf = blank(QStringLiteral("graphics.pdf"), 3);
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    CWatermarkData image = test::imageWatermark(png, 200, 100, 2, 20);
    image.pImage()->PageOnSel = 1;
    image.pImage()->PageNum = QStringLiteral("1");
    CWatermarkData turned = test::imageWatermark(png, 200, 100, 2, 20);
    turned.setName(QStringLiteral("turned"));
    turned.pImage()->Rotation = 90;
    turned.pImage()->PageOnSel = 1;
    turned.pImage()->PageNum = QStringLiteral("2");
    CWatermarkData box = test::shapeWatermark(1, 100, 50, 7, 20);
    box.pShape()->PageOnSel = 1;
    box.pShape()->PageNum = QStringLiteral("3");
    ASSERT_EQ(test::runBatch(docs, {image, turned, box}).succeeded, 1);
    // Top-left cell: 200 x 100 from (20, 780) down.
    EXPECT_GT(redIn(pdf, 1, {30, 690, 180, 80}), 0.9);
    EXPECT_EQ(redIn(pdf, 1, {30, 600, 180, 60}), 0.0);
    // Turned a quarter: 100 wide and 200 high in the same corner.
    EXPECT_GT(redIn(pdf, 2, {30, 590, 80, 180}), 0.9);
    EXPECT_EQ(redIn(pdf, 2, {140, 690, 60, 80}), 0.0);
    // Filled rectangle in the bottom-right cell.
    const test::RenderedPage p3 = renderPage(pdf, 3, 36);
    // A 100 x 50 shape with a 20-point margin in the bottom-right cell covers x 480 to 580 and y
    // 20 to 70, and this region lies inside it.
    EXPECT_GT(p3.coverage({490, 30, 80, 30}, kBlue, 40), 0.9);
}

// A picture over Qt's default decoding limit (a 600 dpi scan) is stamped; one over the program's
// own bound is left out with its reason, never silently.
TEST_F(BatchStamping, LargePictureIsStampedAndAnOversizedOneLeftOutWithItsReason) {
    // Only the header of the oversized PNG is written, since its stated 20000 x 20000 size alone
    // must cause it to be left out.
    const QString large = file(QStringLiteral("scan.png"));
    test::writeLargePng(large, kRed);
    const QString oversized = file(QStringLiteral("poster.png"));
    test::writePngHeader(oversized, 20000, 20000);
    const QString pdf = blank(QStringLiteral("scanned.pdf"), 1);
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    const CWatermarkList watermarks{test::imageWatermark(large, 200, 100, 2, 20),
                                    test::imageWatermark(oversized, 100, 100, 3)};
    std::vector<DocumentResult> results;
    // The document still counts as succeeded even though one of its watermarks was left out; the
    // leftOut list is where the skip is reported.
    ASSERT_EQ(test::runBatch(docs, watermarks, test::noBackup(), &results).succeeded, 1);
    EXPECT_GT(redIn(pdf, 1, {30, 690, 180, 80}), 0.9);
    ASSERT_EQ(results.size(), 1u);
    ASSERT_EQ(results[0].leftOut.size(), 1);
    // The reason must name the picture's pixel size, so a user can see why it was skipped.
    EXPECT_TRUE(results[0].leftOut[0].reason.contains(QStringLiteral("20000 x 20000 pixels")))
        << results[0].leftOut[0].reason.toStdString();
}

// Attaches a web link, a link within the document and a link to another PDF, each to a different
// watermark.
TEST_F(BatchStamping, LinksOfTheThreeKinds) {
    const QString pdf = blank(QStringLiteral("links.pdf"), 3);
    const QString target = blank(QStringLiteral("target.pdf"), 5);
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    CWatermarkData web = test::textWatermark(QStringLiteral("web"), 0);
    web.pText()->AppLink = 1;
    web.pText()->LinkSel = 0;
    web.pText()->LinkWeb = QStringLiteral("https://example.org/x");
    CWatermarkData page = test::shapeWatermark(1, 50, 50, 8);
    page.pShape()->AppLink = 1;
    page.pShape()->LinkSel = 1;
    page.pShape()->LinkPage = -1;
    CWatermarkData other = test::shapeWatermark(2, 50, 50, 2);
    other.setName(QStringLiteral("other"));
    other.pShape()->AppLink = 1;
    other.pShape()->LinkSel = 2;
    other.pShape()->LinkPDFPath = target;
    other.pShape()->LinkOtherPage = -1;
    ASSERT_EQ(test::runBatch(docs, {web, page, other}).succeeded, 1);
    // All three watermarks are on every page by default, so each page gets three link annotations
    // and the three pages get nine in total.
    EXPECT_EQ(test::annotationCount(pdf, 1), 3);
    EXPECT_EQ(test::annotationCount(pdf), 9);
    const test::PdfObjects objects = test::readPdfObjects(pdf);
    // Serialises every object as JSON text so the checks below can look for the URL, the target
    // file name and the remote-go-to action anywhere in the file.
    const QString all = QString::fromUtf8(QJsonDocument(objects.objects).toJson());
    EXPECT_TRUE(all.contains(QStringLiteral("https://example.org/x")));
    EXPECT_TRUE(all.contains(QStringLiteral("target.pdf")));
    EXPECT_TRUE(all.contains(QStringLiteral("/GoToR")));
}

// Shrinks page 1 to half size at the centre, then checks that a shape behind the content is hidden
// where the shrunk copy lies and visible around it.
TEST_F(BatchStamping, ScaledPageShowsOnlyItsShrunkCopy) {
    const QString pdf = file(QStringLiteral("grey.pdf"));
    test::writeColourPagesPdf(pdf, {QColor(128, 128, 128), QColor(128, 128, 128)});
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    RunParameters p = test::noBackup();
    p.settings.SetGlblPageSc = 1;
    p.settings.SetGlPageSc = 50;
    p.settings.SetGlPos = 3;
    p.settings.SetGlRangeNORadio = 1;
    p.settings.SetGlPageNO = QStringLiteral("1");
    // A shape behind the content: hidden by the shrunk copy, seen around it.
    CWatermarkData behind = test::shapeWatermark(1, 0, 0, 3, 100);
    behind.pShape()->Fit = 0;
    behind.pShape()->Stretch = 1;
    behind.pShape()->AsBK = 1;
    const CWatermarkList marks{behind, test::textWatermark(QStringLiteral("X"), 0)};
    ASSERT_EQ(test::runBatch(docs, marks, p).succeeded, 1);
    const QColor grey(128, 128, 128);
    const test::RenderedPage scaled = renderPage(pdf, 1, 36);
    // 300 x 400 copy centred: left 150, bottom 200.
    EXPECT_GT(scaled.coverage({160, 210, 280, 380}, grey, 10), 0.95);
    EXPECT_GT(scaled.coverage({0, 720, 600, 80}, kWhite, 10), 0.95);
    EXPECT_GT(scaled.coverage({0, 250, 90, 300}, kWhite, 10), 0.95);
    // These strips lie between the shape's edge at 100 and the copy's edge at 150 or 600, so the
    // blue behind the content shows there.
    EXPECT_GT(scaled.coverage({110, 620, 380, 80}, kBlue, 40), 0.95);
    EXPECT_GT(scaled.coverage({110, 250, 30, 300}, kBlue, 40), 0.95);
    // Pages outside the selection are neither scaled nor stamped.
    EXPECT_GT(renderPage(pdf, 2, 36).coverage({0, 0, 600, 800}, grey, 10), 0.99);
    // Scaling works in place and must not add a page.
    EXPECT_EQ(test::pdfPageCount(pdf), 2);
}

// Position 9 takes the date out of the grid and anchors its box at (PX, PY) with the baseline at y
// 500; p.now is fixed so the date text is known in advance.
TEST_F(BatchStamping, DateTimeAtItsOwnPointWithBorderAndFill) {
    const QString pdf = blank(QStringLiteral("date.pdf"), 1);
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    CWatermarkData w = test::dateTimeWatermark(QStringLiteral("at {yyyy-MM-dd}"), 9);
    w.pDateTime()->PX = 100;  // outside the grid: drawn at (PX, PY)
    w.pDateTime()->PY = 500;
    w.pDateTime()->CharClr = 0x000000;
    w.pDateTime()->PageLineTK = 2;
    RunParameters p = test::noBackup();
    // Fixing the clock makes the yyyy-MM-dd pattern produce exactly 2011-03-05.
    p.now = QDateTime(QDate(2011, 3, 5), QTime(14, 7, 9));
    ASSERT_EQ(test::runBatch(docs, {w}, p).succeeded, 1);
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("at 2011-03-05")));
    const test::RenderedPage page = renderPage(pdf, 1, 72);
    // Filled blue box from the baseline up, red border, nothing below the baseline.
    EXPECT_GT(page.coverage({100, 500, 150, 20}, kBlue, 60), 0.3);
    EXPECT_GT(page.coverage({97, 500, 5, 15}, kRed, 60), 0.3);
    EXPECT_EQ(page.coverage({100, 470, 150, 25}, kBlue, 60), 0.0);
}

// X and Y of a date/time watermark move its placed box: right and down, in points.
TEST_F(BatchStamping, DateTimeIsMovedByItsOffsetAfterPlacing) {
    // The offset moves the box after it has been placed in its cell, so the same offset gives a
    // different position in each cell.
    const QString pdf = blank(QStringLiteral("moved.pdf"), 1);
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    // Top left, 30 points in.
    CWatermarkData w = test::dateTimeWatermark(QStringLiteral("{yyyy-MM-dd}"), 2, 30);
    w.pDateTime()->PX = 200;
    w.pDateTime()->PY = 300;
    ASSERT_EQ(test::runBatch(docs, {w}).succeeded, 1);
    const test::RenderedPage page = renderPage(pdf, 1, 72);
    // The box would sit at 30, 800 - 30 - th; it sits 200 to the right and 300 further down.
    EXPECT_EQ(page.coverage({0, 700, 600, 100}, kBlue, 60), 0.0);
    // Starting from x 30 and a top at 770, moving 200 right and 300 down puts the box's left edge
    // at 230 and its top at 470, so this strip just below 470 is filled.
    EXPECT_GT(page.coverage({240, 452, 100, 10}, kBlue, 60), 0.5);
}

// A scaled page takes its form fields along: each field's rectangle shrinks with the page into
// the scaled page's box (a 612 x 792 page at 50 % in the bottom right cell: from 306, 0).
TEST_F(BatchStamping, ScaledPageTakesItsFormFieldsAlong) {
    // Copies a form PDF from the corpus so the run works on a private copy; the permissions call
    // makes that copy writable by its owner.
    const QString form = file(QStringLiteral("form.pdf"));
    QFile::copy(test::corpusFile(QStringLiteral("pysample-pdflatex-forms.pdf")), form);
    QFile::setPermissions(form, QFile::ReadOwner | QFile::WriteOwner);
    const QList<QJsonObject> before = annotations(form, 1);
    ASSERT_EQ(before.size(), 3);
    // The field count before the run is compared afterwards to show that scaling neither drops nor
    // duplicates a field.
    const int fields = test::formFieldCount(form);
    CPDFDocmentsList docs{test::documentRecord(form)};
    RunParameters p = test::noBackup();
    p.settings.SetGlblPageSc = 1;
    p.settings.SetGlPageSc = 50;
    p.settings.SetGlPos = 7;
    ASSERT_EQ(test::runBatch(docs, {test::textWatermark(QStringLiteral("FORM"), 6)}, p).succeeded,
              1);
    EXPECT_TRUE(test::qpdfCheck(form).ok());
    EXPECT_EQ(test::formFieldCount(form), fields);
    const QList<QJsonObject> after = annotations(form, 1);
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        SCOPED_TRACE(i);
        const QRectF b = rectOf(before[i]), a = rectOf(after[i]);
        ASSERT_FALSE(b.isEmpty());
        // Half of 612 is 306, so a field at x 100 moves to 306 + 50 = 356; the bottom stays in
        // proportion from y 0 because the bottom-right cell starts at the page's lower edge.
        EXPECT_NEAR(a.left(), 306 + b.left() / 2, 0.01);
        EXPECT_NEAR(a.top(), b.top() / 2, 0.01);
        EXPECT_NEAR(a.width(), b.width() / 2, 0.01);
        EXPECT_NEAR(a.height(), b.height() / 2, 0.01);
        // Text a reader lays out again in the field is half as large too.
        EXPECT_EQ(after[i].value("/DA").toString(),
                  before[i].value("/DA").toString().replace(QStringLiteral("10 Tf"),
                                                            QStringLiteral("5 Tf")));
    }
}

// Combines a global page range with each watermark's own choice; a page is stamped only when both
// select it.
TEST_F(BatchStamping, GlobalAndOwnPageSelectionsCombine) {
    const QString letter = file(QStringLiteral("letter.pdf"));
    QFile::copy(test::sourceFile(QStringLiteral("examples/documents/letter.pdf")), letter);
    QFile::setPermissions(letter, QFile::ReadOwner | QFile::WriteOwner);
    const QString pdf = blank(QStringLiteral("six.pdf"), 6);
    CPDFDocmentsList docs{test::documentRecord(pdf), test::documentRecord(letter)};
    CWatermarkData last = test::textWatermark(QStringLiteral("LAST"), 0);
    last.pText()->PageOnSel = 1;
    // Negative numbers count from the end: on six pages, -1 is page 6 and -2 is page 5.
    last.pText()->PageNum = QStringLiteral("-1,-2");
    CWatermarkData odd = test::textWatermark(QStringLiteral("ODD%Title%"), 8);
    odd.setName(QStringLiteral("odd"));
    // The odd pages 1, 3 and 5 meet the global range 2-6 in pages 3 and 5 only, which gives the
    // table of expected text below.
    odd.pText()->PageRGSel = 1;
    RunParameters p = test::noBackup();
    p.settings.SetGlRangeNORadio = 1;
    p.settings.SetGlPageNO = QStringLiteral("2-6");
    ASSERT_EQ(test::runBatch(docs, {last, odd}, p).succeeded, 2);
    // Empty entries mark pages with neither stamp; page 1 stays empty because the global range
    // excludes it.
    const QString expected[] = {"", "", "ODD", "", "LAST ODD", "LAST"};
    for (int page = 1; page <= 6; ++page) {
        SCOPED_TRACE(page);
        const QString text = test::pdfText(pdf, page, page);
        EXPECT_EQ(text.contains(QStringLiteral("LAST")), expected[page - 1].contains("LAST"));
        EXPECT_EQ(text.contains(QStringLiteral("ODD")), expected[page - 1].contains("ODD"));
    }
    // The letter has one page, outside the global selection 2-6: nothing stamped, still saved.
    EXPECT_FALSE(test::pdfText(letter).contains(QStringLiteral("ODD")));
    // Its title fills the macro when its page is selected.
    p.settings.SetGlPageNO = QStringLiteral("1");
    // The same records are run again, so six.pdf is stamped a second time here; only the letter is
    // checked after this run.
    ASSERT_EQ(test::runBatch(docs, {odd}, p).succeeded, 2);
    // %Title% takes the letter's own document title, so it appears right after "ODD" with no
    // space.
    EXPECT_TRUE(test::pdfText(letter).contains(QStringLiteral("ODDLetter")));
}

// Uses one of each font kind: a standard font named by the program, an installed font used by
// name, and an embedded bold font with a shadow.
TEST_F(BatchStamping, StandardInstalledAndEmbeddedFontsWithShadow) {
    const QString pdf = blank(QStringLiteral("fonts.pdf"), 1);
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    CWatermarkData standard = test::textWatermark(QStringLiteral("Standard"), 2, 40);
    standard.pText()->Font = QStringLiteral("TimesBold");
    CWatermarkData installed = test::textWatermark(QStringLiteral("Installed"), 3, 40);
    installed.setName(QStringLiteral("installed"));
    installed.pText()->StandardFont = 0;
    installed.pText()->EmFont = 0;
    installed.pText()->Font = QStringLiteral("Liberation Sans");
    CWatermarkData embedded =
        test::textWatermark(QStringLiteral("Embedded \u00A9%copyright%"), 0, 40);
    embedded.setName(QStringLiteral("embedded"));
    embedded.pText()->StandardFont = 0;
    embedded.pText()->EmFont = 1;
    embedded.pText()->Font = QStringLiteral("DejaVu Sans");
    embedded.pText()->Bold = 1;
    embedded.pText()->CharSize = 40;
    embedded.pText()->CharClr = 0xFFFFFF;  // white text: only its black shadow shows
    embedded.pText()->Shadow = 1;
    embedded.pText()->SWColor = 0x000000;
    embedded.pText()->SWOpacity = 100;
    embedded.pText()->SWAngle = 0;
    embedded.pText()->SWDistance = 0.5;  // 36 points to the right
    ASSERT_EQ(test::runBatch(docs, {standard, installed, embedded}).succeeded, 1);

    const QString text = test::pdfText(pdf);
    // Each word must survive text extraction, which requires a usable encoding in each of the
    // three fonts.
    for (const char* word : {"Standard", "Installed", "Embedded", "\u00A9\u00A9"}) {
        EXPECT_TRUE(text.contains(QString::fromUtf8(word))) << word << ": " << text.toStdString();
    }
    const QString fonts = test::pdfFonts(pdf).join(QLatin1Char('\n'));
    EXPECT_TRUE(fonts.contains(QStringLiteral("Times-Bold"))) << fonts.toStdString();
    // The "+" before the name marks a font subset, which shows that the bold DejaVu face was
    // embedded rather than referenced.
    EXPECT_TRUE(fonts.contains(QStringLiteral("+DejaVuSans-Bold"))) << fonts.toStdString();
    // The shadow lies 36 points right of the text, which starts at the left margin.
    const test::RenderedPage page = renderPage(pdf, 1, 36);
    // The white text itself is invisible on white; the black found to the right of x 80 is the
    // shadow, and the start of the line near x 40 stays clear.
    EXPECT_EQ(page.coverage({40, 45, 30, 25}, Qt::black, 60), 0.0);
    EXPECT_GT(page.coverage({80, 45, 150, 25}, Qt::black, 60), 0.1);
}

// Builds one file with a portrait and a landscape page, then checks that a top-right shape follows
// each page's own size.
TEST_F(BatchStamping, EachPageIsPlacedOnByItsOwnSize) {
    const QString portrait = blank(QStringLiteral("portrait.pdf"), 1);
    const QString landscape = file(QStringLiteral("landscape.pdf"));
    test::writeBlankPdf(landscape, 1, 800, 600);
    const QString mixed = file(QStringLiteral("mixed.pdf"));
    // qpdf's --empty --pages form concatenates the two single-page files into a new file without
    // changing either page.
    ASSERT_TRUE(
        test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--empty"), QStringLiteral("--pages"),
                                               portrait, landscape, QStringLiteral("--"), mixed})
            .ok());
    CPDFDocmentsList docs{test::documentRecord(mixed)};
    CWatermarkData corner = test::shapeWatermark(1, 100, 50, 8, 10);
    // The fill value has red in its low byte, as the red checks below confirm.
    corner.pShape()->FillClr = 0x0000FF;  // red
    ASSERT_EQ(test::runBatch(docs, {corner}).succeeded, 1);
    // On the 600 x 800 page, a 100 x 50 shape with a 10-point margin spans x 490 to 590 and y 740
    // to 790.
    EXPECT_GT(redIn(mixed, 1, {500, 750, 80, 30}), 0.9);
    // The landscape page's own top-right corner, not the portrait page's.
    EXPECT_GT(redIn(mixed, 2, {700, 550, 80, 30}), 0.9);
}

// Each draw gets its whole style: nothing carries over from an earlier watermark or document, so
// the output is the same whichever worker stamps a document, compared pixel by pixel.
TEST_F(BatchStamping, NoDrawingStateCarriesOverBetweenWatermarksOrDocuments) {
    // Puts one watermark of each kind, with opacity, dash, underline and shadow styles, on three
    // identical documents so that any leftover style would change some render.
    const QString png = file(QStringLiteral("logo.png"));
    test::writeColourPng(png, kRed, 40, 20);
    const QString source = file(QStringLiteral("source.pdf"));
    test::writeColourPagesPdf(source, {QColor(0, 160, 0)});
    CWatermarkData underlined = test::textWatermark(QStringLiteral("UNDER"), 2);
    underlined.pText()->Underline = 1;
    underlined.pText()->Shadow = 1;
    underlined.pText()->EffectOp = 50;
    // The date record is built by hand rather than through test::dateTimeWatermark, so only the
    // fields set here differ from the record's defaults.
    CWatermarkData date;
    date.SetType(1);
    date.WMOnCheck = 1;
    date.pDateTime()->Font = QStringLiteral("Courier");
    date.pDateTime()->Text = QStringLiteral("{yyyy-MM-dd}");
    date.pDateTime()->Position = 3;
    date.pDateTime()->CharSize = 30;
    CWatermarkData picture = test::imageWatermark(png, 120, 60, 8);
    picture.pImage()->EffOpacity = 60;
    CWatermarkData page = test::pdfPageWatermark(source, {1});
    page.pPDF()->EffOpacity = 40;
    page.pPDF()->Stretch = 0;
    page.pPDF()->PWidth = 100;
    page.pPDF()->PHeight = 100;
    page.pPDF()->Position = 0;
    CWatermarkData line = test::shapeWatermark(0, 300, 40, 4);
    line.pShape()->LineDashed = 1;
    line.pShape()->LineWeight = 6;
    line.pShape()->EffOpacity = 30;
    const CWatermarkList marks{underlined, date, picture, page, line};

    RunParameters p = test::noBackup();
    p.now = QDateTime(QDate(2011, 3, 5), QTime(14, 7, 9));
    p.settings.SetGlblPageSc = 1;
    p.settings.SetGlPageSc = 90;
    // Writes three fresh two-page documents with the given prefix and stamps them with the given
    // worker count; p is captured by reference, so jobs also stays set for later runs.
    auto stampCopies = [&](const QString& prefix, int jobs) {
        CPDFDocmentsList docs;
        for (int i = 0; i < 3; ++i) {
            const QString pdf = file(QStringLiteral("%1%2.pdf").arg(prefix).arg(i));
            test::writeColourPagesPdf(pdf, {QColor(200, 200, 255), QColor(255, 255, 200)});
            docs.append(test::documentRecord(pdf));
        }
        p.jobs = jobs;
        EXPECT_EQ(test::runBatch(docs, marks, p).succeeded, 3);
        return docs;
    };
    const CPDFDocmentsList one = stampCopies(QStringLiteral("one"), 1);
    const CPDFDocmentsList two = stampCopies(QStringLiteral("two"), 2);
    // Checks that a real render exists, since comparing two empty images would pass without
    // showing anything.
    const QImage reference = renderPage(one[0].FilePath, 2, 36).image();
    ASSERT_FALSE(reference.isNull());
    for (int i = 0; i < 3; ++i) {
        for (int n = 1; n <= 2; ++n) {
            SCOPED_TRACE(testing::Message() << "document " << i << " page " << n);
            const QImage jobsOne = renderPage(one[i].FilePath, n, 36).image();
            // The same document stamped by one worker and by two must give identical pixels on
            // every page.
            EXPECT_EQ(jobsOne, renderPage(two[i].FilePath, n, 36).image());
            // Every document must also match the first one, so no style left over from an earlier
            // document in the same worker changes a later one.
            EXPECT_EQ(jobsOne, renderPage(one[0].FilePath, n, 36).image());
        }
    }

    // A date after an underlined text is drawn as a date alone is: not underlined.
    CWatermarkData textOnOne = underlined;
    // Limits the underlined text to page 1 and the date to page 2, so page 2 of both files holds
    // only the date.
    textOnOne.pText()->PageOnSel = 1;
    textOnOne.pText()->PageNum = QStringLiteral("1");
    CWatermarkData dateOnTwo = date;
    dateOnTwo.pDateTime()->PageOnSel = 1;
    dateOnTwo.pDateTime()->PageNum = QStringLiteral("2");
    const QString both = blank(QStringLiteral("both.pdf"), 2);
    const QString alone = blank(QStringLiteral("alone.pdf"), 2);
    // Turns page scaling off again, because p still carries the 90 % setting from the runs above.
    p.settings.SetGlblPageSc = 0;
    CPDFDocmentsList docs{test::documentRecord(both)};
    ASSERT_EQ(test::runBatch(docs, {textOnOne, dateOnTwo}, p).succeeded, 1);
    docs = {test::documentRecord(alone)};
    ASSERT_EQ(test::runBatch(docs, {dateOnTwo}, p).succeeded, 1);
    // The date drawn after an underlined text must match the date drawn alone, pixel for pixel.
    EXPECT_EQ(renderPage(both, 2, 72).image(), renderPage(alone, 2, 72).image());
}

}  // namespace
}  // namespace vellora
