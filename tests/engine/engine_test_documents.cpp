/*
 * Helpers for the engine tests that write input files with qpdf and Qt, build document and
 * watermark records, and run a whole batch. writeColourPagesPdf writes one page per colour, and
 * writeBlankPdf gives it invalid colours so every page has an empty content stream. The watermark
 * builders set the kind, tick the entry and give every margin one value through setMargins.
 * runBatch builds the page plans and clears earlier outcomes before running, then writes each
 * finished document's result back into the list.
 */
#include "engine_test_documents.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>

// qpdf reads this macro to choose how its PointerHolder compatibility behaves, so it must be
// defined before the first qpdf header.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>
#include <qpdf/QPDFWriter.hh>

#include "documents/add_pdf_to_list.h"
#include "documents/unlock_document.h"
#include "engine/page_plan.h"

namespace vellora::test {

void writeColourPagesPdf(const QString& path, const QList<QColor>& pageColours, double width,
                         double height) {
    QPDF pdf;
    pdf.emptyPDF();
    QPDFPageDocumentHelper pages(pdf);
    for (const QColor& c : pageColours) {
        std::string content;
        // An invalid colour leaves the content empty, so the page is blank.
        if (c.isValid()) {
            // The colour is filled over the whole page: red at 600 x 800 gives "1 0 0 rg 0 0 600
            // 800 re f", with each component between 0 and 1.
            content = QStringLiteral("%1 %2 %3 rg 0 0 %4 %5 re f\n")
                          .arg(c.redF())
                          .arg(c.greenF())
                          .arg(c.blueF())
                          .arg(width)
                          .arg(height)
                          .toStdString();
        }
        QPDFObjectHandle page = QPDFObjectHandle::parse(
            QStringLiteral("<< /Type /Page /MediaBox [0 0 %1 %2] /Resources << >> >>")
                .arg(width)
                .arg(height)
                .toStdString());
        // Every page gets a Contents stream, even when its content is empty.
        page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
        // The page dictionary is made indirect before it is added, and false appends it at the
        // end, so pages follow the order of the colour list.
        pages.addPage(QPDFPageObjectHelper(pdf.makeIndirectObject(page)), false);
    }
    // The writer keeps the file name pointer until it is done.
    const QByteArray fileName = QFile::encodeName(path);
    QPDFWriter writer(pdf, fileName.constData());
    writer.write();
}

void writeBlankPdf(const QString& path, int pages, double width, double height) {
    writeColourPagesPdf(path, QList<QColor>(pages, QColor()), width, height);
}

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeColourPng(const QString& path, const QColor& colour, int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    image.save(path, "PNG");
}

// If adding the file put nothing in the list, value(0) is a default record; the fallback record
// keeps the path and name and is marked locked with no pages.
CPDFDocmentsData documentRecord(const QString& path, const QString& password) {
    CPDFDocmentsList list;
    AddPdfToList(list, path);
    CPDFDocmentsData d = list.value(0);
    if (d.FilePath.isEmpty()) {
        d.FileName = QFileInfo(path).fileName();
        d.FilePath = path;
        d.FileIsLock = 1;
        d.FilePageCount = 0;
    }
    if (!password.isEmpty() && d.FileIsLock == 0) {
        CPDFDocmentsList one{d};
        UnlockDocument(one, 0, password);
        d = one[0];
    }
    return d;
}

namespace {
// A template, so one helper serves every watermark record type that has the four margin fields.
template <class R>
void setMargins(R& r, double m) {
    r.PTop = r.PBottom = r.PLeft = r.PRight = m;
}
}  // namespace

CWatermarkData textWatermark(const QString& text, int position, double margin) {
    CWatermarkData w;
    w.SetType(0);
    w.WMOnCheck = 1;
    w.pText()->Text = text;
    w.pText()->Font = QStringLiteral("Helvetica");
    w.pText()->CharClr = 0x0000FF;  // red
    w.pText()->Position = position;
    setMargins(*w.pText(), margin);
    return w;
}

CWatermarkData imageWatermark(const QString& imagePath, double width, double height, int position,
                              double margin) {
    CWatermarkData w;
    w.SetType(2);
    w.WMOnCheck = 1;
    w.pImage()->ImgPath = imagePath;
    w.pImage()->PWidth = width;
    w.pImage()->PHeight = height;
    w.pImage()->Position = position;
    setMargins(*w.pImage(), margin);
    return w;
}

CWatermarkData pdfPageWatermark(const QString& path, const QList<int>& pages) {
    CWatermarkData w;
    w.SetType(3);
    w.WMOnCheck = 1;
    w.pPDF()->Path = path;
    w.pPDF()->arrRange = pages;
    w.pPDF()->Fit = 0;
    w.pPDF()->Stretch = 1;
    // Margins for this kind are fixed at 100 points instead of taken as a parameter.
    setMargins(*w.pPDF(), 100);
    return w;
}

CWatermarkData shapeWatermark(int type, double width, double height, int position, double margin) {
    CWatermarkData w;
    w.SetType(4);
    w.WMOnCheck = 1;
    w.pShape()->Type = type;
    w.pShape()->PWidth = width;
    w.pShape()->PHeight = height;
    w.pShape()->Fit = 0;
    w.pShape()->Position = position;
    w.pShape()->FillMode = 0;
    w.pShape()->FillClr = 0xFF0000;  // blue
    setMargins(*w.pShape(), margin);
    return w;
}

CWatermarkData dateTimeWatermark(const QString& text, int position, double margin) {
    CWatermarkData w;
    w.SetType(1);
    w.WMOnCheck = 1;
    w.pDateTime()->Font = QStringLiteral("Courier");
    w.pDateTime()->Text = text;
    w.pDateTime()->Position = position;
    setMargins(*w.pDateTime(), margin);
    // A blue box with a red border: easy to find on the page.
    w.pDateTime()->PageBorder = 1;
    w.pDateTime()->PageFill = 1;
    w.pDateTime()->PageFillColor = 0xFF0000;
    return w;
}

RunParameters noBackup() {
    RunParameters p;
    p.settings.SetGlblBkFile = 0;
    return p;
}

RunResults runBatch(CPDFDocmentsList& documents, const CWatermarkList& watermarks,
                    RunParameters parameters, std::vector<DocumentResult>* results) {
    // Plans come from each record's page count, so the counts must already be set, as
    // documentRecord does.
    buildPagePlans(documents, parameters.settings, watermarks);
    resetRunOutcomes(documents);
    BatchRun run(documents, watermarks, std::move(parameters));
    RunObserver observer;
    // The observer writes results back by index into the caller's list, which outlives the run
    // because it is taken by reference.
    observer.documentFinished = [&documents](int index, DocumentResult result) {
        applyRunOutcome(documents[index], result);
    };
    run.setObserver(observer);
    const RunResults totals = run.run();
    // Results are copied only when the caller passed a vector.
    if (results) *results = run.results();
    return totals;
}

}  // namespace vellora::test
