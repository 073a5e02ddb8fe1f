/*
 * Draws a page with pdftoppm at an exact pixel size and compares two page pictures, allowing for
 * renderers that disagree on edges. comparePictures softens both pictures with a 3 x 3 mean.
 * unmatched then counts the pixels of one picture whose channels fall outside the range the other
 * picture has nearby, widened by the tolerance. This is done in both directions, and the worse
 * share is reported with the first pixel that failed. popplerPicture renders again with width and
 * height swapped when the page's /Rotate turned the first result sideways.
 */
#include "picture_comparison.h"

#include <QTemporaryDir>

#include <algorithm>

#include "pdf_render_check.h"

namespace vellora::test {

namespace {

// -scale-to-x and -scale-to-y fix both pixel dimensions, ignoring the aspect ratio. A failed run
// returns a null image, and converting a null image keeps it null.
QImage scaledByPoppler(const QString& pdfPath, int page, const QSize& size,
                       const QString& password) {
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString base = dir.filePath(QStringLiteral("page"));
    QStringList args{QStringLiteral("-png"),         QStringLiteral("-f"),
                     QString::number(page),          QStringLiteral("-l"),
                     QString::number(page),          QStringLiteral("-scale-to-x"),
                     QString::number(size.width()),  QStringLiteral("-scale-to-y"),
                     QString::number(size.height()), QStringLiteral("-singlefile")};
    if (!password.isEmpty()) args << QStringLiteral("-upw") << password;
    args << pdfPath << base;
    if (!runTool(QStringLiteral("pdftoppm"), args).ok()) return {};
    return QImage(base + QStringLiteral(".png")).convertToFormat(QImage::Format_RGB32);
}

}  // namespace

QImage popplerPicture(const QString& pdfPath, int page, const QSize& size,
                      const QString& password) {
    const QImage picture = scaledByPoppler(pdfPath, page, size, password);
    // pdftoppm scales the page before it turns it by its /Rotate.
    if (picture.size() == size.transposed()) {
        return scaledByPoppler(pdfPath, page, size.transposed(), password);
    }
    return picture;
}

// The share is shown as a percentage with three decimals; 0.00125 reads "0.125 %".
QString PictureMismatch::describe() const {
    return QStringLiteral("%1 % of the pixels without a match, the first at (%2, %3)")
        .arg(share * 100, 0, 'f', 3)
        .arg(first.x())
        .arg(first.y());
}

namespace {

// Each pixel the mean of the 3 x 3 pixels around it (those inside the picture).
QImage softened(const QImage& image) {
    QImage result(image.size(), QImage::Format_RGB32);
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            // Edge pixels average fewer neighbours: 4 at a corner, 6 along an edge, 9 inside. n is
            // never 0, because the pixel itself is always inside the image.
            int sum[3] = {0, 0, 0}, n = 0;
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    const QPoint q(x + dx, y + dy);
                    if (!image.valid(q)) continue;
                    const QRgb c = image.pixel(q);
                    sum[0] += qRed(c), sum[1] += qGreen(c), sum[2] += qBlue(c);
                    ++n;
                }
            }
            result.setPixel(x, y, qRgb(sum[0] / n, sum[1] / n, sum[2] / n));
        }
    }
    return result;
}

// Pixels of `a` whose colour lies outside what `b` has around them.
long unmatched(const QImage& a, const QImage& b, int tolerance, int radius, QPoint& first) {
    long count = 0;
    for (int y = 0; y < a.height(); ++y) {
        for (int x = 0; x < a.width(); ++x) {
            // low starts at 255 and high at 0, so the first neighbour read sets both. If
            // neighbours in b have red from 100 to 140 and the tolerance is 20, any red in a from
            // 80 to 160 passes.
            int low[3] = {255, 255, 255}, high[3] = {0, 0, 0};
            for (int dy = -radius; dy <= radius; ++dy) {
                for (int dx = -radius; dx <= radius; ++dx) {
                    const QPoint q(x + dx, y + dy);
                    if (!b.valid(q)) continue;
                    const QRgb c = b.pixel(q);
                    const int channels[3] = {qRed(c), qGreen(c), qBlue(c)};
                    for (int i = 0; i < 3; ++i) {
                        low[i] = std::min(low[i], channels[i]);
                        high[i] = std::max(high[i], channels[i]);
                    }
                }
            }
            const QRgb p = a.pixel(x, y);
            const int channels[3] = {qRed(p), qGreen(p), qBlue(p)};
            bool inside = true;
            for (int i = 0; i < 3; ++i) {
                inside = inside && channels[i] >= low[i] - tolerance &&
                         channels[i] <= high[i] + tolerance;
            }
            // The post-increment means the first mismatch, in row order, is recorded when count
            // goes from 0 to 1. Every later mismatch only adds to the count.
            if (!inside && count++ == 0) first = QPoint(x, y);
        }
    }
    return count;
}

}  // namespace

// A null picture or differing sizes return the default: share 1.0, and first at (0, 0).
PictureMismatch comparePictures(const QImage& a, const QImage& b, int tolerance, int radius) {
    PictureMismatch result;
    if (a.isNull() || a.size() != b.size()) return result;
    const QImage pa = softened(a.convertToFormat(QImage::Format_RGB32));
    const QImage pb = softened(b.convertToFormat(QImage::Format_RGB32));
    QPoint firstA, firstB;
    const long missingA = unmatched(pa, pb, tolerance, radius, firstA);
    const long missingB = unmatched(pb, pa, tolerance, radius, firstB);
    // For 100 x 100 pictures with 30 misses from a to b and 50 from b to a, share is 50 / 10000 =
    // 0.005.
    result.share = double(std::max(missingA, missingB)) / (double(a.width()) * a.height());
    // The first pixel comes from the direction with more misses, and a tie takes a's.
    result.first = missingA >= missingB ? firstA : firstB;
    return result;
}

}  // namespace vellora::test
