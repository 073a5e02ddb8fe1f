#pragma once

#include <QColor>
#include <QImage>
#include <QList>
#include <QString>

// Page pictures by three independent readers, so that a file which one reader forgives (a
// cross-reference it repairs, a revision it skips) still shows its fault in another.
namespace vellora::test {

enum class PdfReader { Poppler, MuPdf, QtPdf };

inline const QList<PdfReader> kEveryPdfReader = {PdfReader::Poppler, PdfReader::MuPdf,
                                                 PdfReader::QtPdf};

QString readerName(PdfReader reader);

// Page n (from 1) at `dpi` as the reader draws it (pdftoppm, mutool draw, Qt PDF); null when the
// reader cannot draw it. Qt PDF needs the test's QGuiApplication, which this makes if need be.
QImage pagePicture(PdfReader reader, const QString& pdfPath, int page, double dpi,
                   const QString& password = {});

// Share (0..1) of the pixels that are within `tolerance` of `colour` in `after` but not in
// `before`: how much of the page a mark of that colour added. 0 when the sizes differ.
double addedColourShare(const QImage& before, const QImage& after, const QColor& colour,
                        int tolerance = 60);

}  // namespace vellora::test
