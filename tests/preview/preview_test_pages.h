#pragma once

#include <QColor>
#include <QImage>
#include <QRect>
#include <QString>

namespace vellora::test {

// Writes a one-page PDF with qpdf (not with the code under test) of width x height points,
// turned by `rotate` degrees: white, with a block of `block` colour over the left half of the
// page as stored and a dark band across its middle. Streams are not compressed.
void writePatternPdf(const QString& path, double width, double height, int rotate = 0,
                     const QColor& block = QColor(250, 220, 120));

// Share (0..1) of the pixels of `area` whose colour is within `tolerance` of `colour`.
double shareOf(const QImage& picture, const QRect& area, const QColor& colour, int tolerance = 40);

// The box around the pixels that are not within `tolerance` of the paper colour; empty when
// there are none.
QRect inkBox(const QImage& picture, const QColor& paper, int tolerance = 40);

}  // namespace vellora::test
