#pragma once

#include <QImage>
#include <QPoint>
#include <QSize>
#include <QString>

// Comparing page pictures drawn by different renderers. Two renderers never agree to the pixel on
// the edges of glyphs and thin lines (one smooths a line over two pixels where the other snaps it
// to one), so both pictures are softened first, and a pixel counts as matching when its colour lies
// between the colours the other picture has close by.
namespace vellora::test {

// Page n (from 1) rendered by pdftoppm to exactly `size` pixels; null when it fails.
QImage popplerPicture(const QString& pdfPath, int page, const QSize& size,
                      const QString& password = {});

struct PictureMismatch {
    double share = 1.0;  // of the pixels, in the worse direction; 1 when the sizes differ
    QPoint first;        // the first pixel without a match, for the message
    QString describe() const;
};

// Both pictures are averaged over 3 x 3 pixels; then a pixel of one matches when each of its
// channels lies within the range that channel takes in the other within `radius` pixels (across
// or along), widened by `tolerance` on both sides. Checked both ways.
PictureMismatch comparePictures(const QImage& a, const QImage& b, int tolerance, int radius);

}  // namespace vellora::test
