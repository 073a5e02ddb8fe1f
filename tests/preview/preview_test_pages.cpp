/*
 * Builds a test page and measures rendered pictures. writePatternPdf uses qpdf to write a one-page
 * PDF whose uncompressed content stream paints one rectangle in the given colour and a band in a
 * fixed dark colour. shareOf and inkBox scan a QImage pixel by pixel and compare colours with
 * coloursNear within a tolerance. Tests write a page, render it with the code under test, and then
 * ask what share of an area has a colour or where the ink lies.
 */
#include "preview_test_pages.h"

#include <QFile>

// Defined before the qpdf headers because qpdf reads this macro while those headers are included.
#define POINTERHOLDER_TRANSITION 4
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFWriter.hh>

#include "support/pdf_render_check.h"

namespace vellora::test {

void writePatternPdf(const QString& path, double width, double height, int rotate,
                     const QColor& block) {
    QPDF pdf;
    pdf.emptyPDF();
    // Two fill operations in points. The first sets the block colour and fills from the origin
    // across half the width and the full height. The second fills a band 40 points high across the
    // full width, starting 20 below the middle. For a 600 x 800 page, the block is x 0..300 and
    // the band is y 380..420.
    const std::string content = QStringLiteral(
                                    "%1 %2 %3 rg 0 0 %4 %5 re f\n"
                                    "0.1 0.3 0.2 rg 0 %6 %7 40 re f\n")
                                    .arg(block.redF())
                                    .arg(block.greenF())
                                    .arg(block.blueF())
                                    .arg(width / 2)
                                    .arg(height)
                                    .arg(height / 2 - 20)
                                    .arg(width)
                                    .toStdString();
    // The MediaBox gives the stored size, and /Rotate asks viewers to turn it. Resources stay
    // empty because the stream uses no fonts or images.
    QPDFObjectHandle page = QPDFObjectHandle::parse(
        QStringLiteral("<< /Type /Page /MediaBox [0 0 %1 %2] /Rotate %3 /Resources << >> >>")
            .arg(width)
            .arg(height)
            .arg(rotate)
            .toStdString());
    page.replaceKey("/Contents", QPDFObjectHandle::newStream(&pdf, content));
    // The page dictionary is made indirect before it is added. The false argument appends it after
    // any existing pages rather than putting it first.
    pdf.addPage(pdf.makeIndirectObject(page), false);
    const QByteArray fileName = QFile::encodeName(path);
    QPDFWriter writer(pdf, fileName.constData());
    writer.setCompressStreams(false);  // same-length colours give files of the same size
    writer.write();
}

double shareOf(const QImage& picture, const QRect& area, const QColor& colour, int tolerance) {
    // Clipping to the picture means an area that reaches past the image counts only its visible
    // pixels. If nothing is left, the function returns 0 instead of dividing by zero.
    const QRect inside = area.intersected(picture.rect());
    if (inside.isEmpty()) return 0;
    long hits = 0;
    for (int y = inside.top(); y <= inside.bottom(); ++y) {
        for (int x = inside.left(); x <= inside.right(); ++x) {
            if (coloursNear(picture.pixelColor(x, y), colour, tolerance)) ++hits;
        }
    }
    // The divisor is the clipped area, so a fully matching area gives exactly 1.
    return double(hits) / (double(inside.width()) * inside.height());
}

QRect inkBox(const QImage& picture, const QColor& paper, int tolerance) {
    // A null QRect united with a pixel's rect gives that rect, so the first non-paper pixel starts
    // the box. If no pixel differs from the paper, the box stays empty.
    QRect box;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!coloursNear(picture.pixelColor(x, y), paper, tolerance)) {
                box = box.united(QRect(x, y, 1, 1));
            }
        }
    }
    return box;
}

}  // namespace vellora::test
