/*
 * Renders one page of a PDF to an RGB32 picture with one of three readers (poppler through
 * renderPage, MuPDF through the mutool program, or Qt PDF in process), and measures how much of a
 * colour a change added between two such pictures. Pages are numbered from 1 throughout, and a
 * failure gives a null image.
 */
#include "support/page_pictures.h"

#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryDir>

#include <cmath>

#include "support/gui_application.h"
#include "support/pdf_render_check.h"

namespace vellora::test {

namespace {

QImage mupdfPicture(const QString& pdfPath, int page, double dpi, const QString& password) {
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString target = dir.filePath(QStringLiteral("page.png"));
    QStringList args{QStringLiteral("draw"), QStringLiteral("-q"), QStringLiteral("-r"),
                     QString::number(dpi),   QStringLiteral("-o"), target};
    if (!password.isEmpty()) args << QStringLiteral("-p") << password;
    args << pdfPath << QString::number(page);
    // The picture is read before dir is destroyed on return, which removes the file.
    if (!runTool(QStringLiteral("mutool"), args).ok()) return {};
    return QImage(target);
}

QImage qtPdfPicture(const QString& pdfPath, int page, double dpi, const QString& password) {
    ensureGuiApplication();
    QPdfDocument document;
    document.setPassword(password);
    // A page outside 1 to pageCount, or a document that fails to load, gives a null image.
    if (document.load(pdfPath) != QPdfDocument::Error::None || page < 1 ||
        page > document.pageCount()) {
        return {};
    }
    const QSizeF points = document.pagePointSize(page - 1);
    // Points to pixels at 72 points per inch: a page 612 points wide becomes 1275 pixels wide at
    // 150 dpi.
    const QSize pixels(int(std::lround(points.width() * dpi / 72.0)),
                       int(std::lround(points.height() * dpi / 72.0)));
    QImage picture = document.render(page - 1, pixels);
    if (picture.isNull()) return {};
    // Qt PDF leaves the paper transparent; the other readers draw it white.
    QImage onPaper(picture.size(), QImage::Format_RGB32);
    onPaper.fill(Qt::white);
    QPainter(&onPaper).drawImage(0, 0, picture);
    return onPaper;
}

}  // namespace

QString readerName(PdfReader reader) {
    switch (reader) {
        case PdfReader::Poppler:
            return QStringLiteral("poppler");
        case PdfReader::MuPdf:
            return QStringLiteral("MuPDF");
        case PdfReader::QtPdf:
            return QStringLiteral("Qt PDF");
    }
    return {};
}

QImage pagePicture(PdfReader reader, const QString& pdfPath, int page, double dpi,
                   const QString& password) {
    QImage picture;
    switch (reader) {
        case PdfReader::Poppler:
            picture = renderPage(pdfPath, page, dpi, password).image();
            break;
        case PdfReader::MuPdf:
            picture = mupdfPicture(pdfPath, page, dpi, password);
            break;
        case PdfReader::QtPdf:
            picture = qtPdfPicture(pdfPath, page, dpi, password);
            break;
    }
    // One format for every reader, so pictures from different readers compare pixel for pixel; a
    // null picture is passed back as it is.
    return picture.isNull() ? picture : picture.convertToFormat(QImage::Format_RGB32);
}

double addedColourShare(const QImage& before, const QImage& after, const QColor& colour,
                        int tolerance) {
    // Different sizes, or a null after picture, give 0.
    if (before.size() != after.size() || after.isNull()) return 0.0;
    qint64 added = 0;
    for (int y = 0; y < after.height(); ++y) {
        for (int x = 0; x < after.width(); ++x) {
            if (coloursNear(after.pixelColor(x, y), colour, tolerance) &&
                !coloursNear(before.pixelColor(x, y), colour, tolerance)) {
                ++added;
            }
        }
    }
    // Share of all pixels, e.g. 250 newly coloured pixels in a 100x100 picture give 0.025.
    return double(added) / (double(after.width()) * after.height());
}

}  // namespace vellora::test
