/*
 * Tests how PdfLibrary embeds pictures and draws them on a loaded three-page grey document. Each
 * test loads pictures with AddImageFromFile, draws the selected picture with DrawRotatedImage on
 * the selected page, then saves. It checks the saved file by structure with qpdf and by rendering,
 * sampling colours at page coordinates measured up from the bottom-left. Files are made in a
 * per-test temporary folder and come from Qt painting, raw bytes or the test corpus. Refused
 * inputs are expected to return 0 and leave a reason in LastErrorText.
 */
#include "pdf_test_fixtures.h"
#include "pdflib/pdf_library.h"
#include "support/pdf_render_check.h"
#include "support/test_paths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QPainter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace vellora {
namespace {

const QColor kGrey(128, 128, 128);
const QColor kRed(255, 0, 0);
const QColor kGreen(0, 255, 0);
const QColor kBlue(0, 0, 255);

// Stream dictionaries of the file's image XObjects.
QList<QJsonObject> imageDictionaries(const QString& pdf) {
    QList<QJsonObject> images;
    for (const QJsonValue& object : test::readPdfObjects(pdf).objects) {
        const QJsonObject dict = object.toObject()
                                     .value(QStringLiteral("stream"))
                                     .toObject()
                                     .value(QStringLiteral("dict"))
                                     .toObject();
        if (dict.value(QStringLiteral("/Subtype")).toString() == QStringLiteral("/Image")) {
            images << dict;
        }
    }
    return images;
}

class ImageTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }

    void SetUp() override {
        // Three 400 by 300 grey pages, so any spot a picture does not cover renders as kGrey.
        ASSERT_TRUE(test::writeFixturePdf(
            path("in.pdf"),
            {{400, 300, 0, 0, 0, kGrey}, {400, 300, 0, 0, 0, kGrey}, {400, 300, 0, 0, 0, kGrey}}));
        ASSERT_EQ(m_lib.LoadFromFile(path("in.pdf")), 1);
    }

    // A picture of two halves, left and right.
    QString twoHalves(const QString& name, const QColor& left, const QColor& right,
                      const char* format = "PNG") {
        // Starts fully transparent and paints with Source mode, so a transparent colour replaces
        // pixels instead of blending. The left 10 pixels get one colour and the right 10 the
        // other, which lets tests tell orientation and alpha apart.
        QImage image(20, 10, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(0, 0, 10, 10, left);
        painter.fillRect(10, 0, 10, 10, right);
        painter.end();
        const QString file = path(name);
        EXPECT_TRUE(image.save(file, format));
        return file;
    }

    test::RenderedPage saveAndRender(int page = 1) {
        // Every render first goes through a save and a qpdf structure check, so a drawing that
        // renders but leaves a malformed file still fails.
        EXPECT_EQ(m_lib.SaveToFile(path("out.pdf")), 1) << m_lib.LastErrorText().toStdString();
        EXPECT_TRUE(test::qpdfCheck(path("out.pdf")).ok());
        return test::renderPage(path("out.pdf"), page);
    }

    QTemporaryDir m_dir;
    PdfLibrary m_lib;
};

TEST_F(ImageTest, JpegIsStoredOnceAsItIsAndDrawnWhereAsked) {
    const QString jpeg = test::corpusFile(QStringLiteral("pysample-image.jpg"));
    const int image = m_lib.AddImageFromFile(jpeg, 0);
    ASSERT_GT(image, 0);
    EXPECT_EQ(m_lib.ImageWidth(), 300);
    EXPECT_EQ(m_lib.ImageHeight(), 200);
    for (int n = 1; n <= 3; ++n) {
        ASSERT_EQ(m_lib.SelectPage(n), 1);
        ASSERT_EQ(m_lib.SelectImage(image), 1);
        // The same image id is drawn on all three pages. Its box spans x 100..340 and y 50..210.
        ASSERT_EQ(m_lib.DrawRotatedImage(100, 50, 240, 160, 0), 1);
    }
    const test::RenderedPage page = saveAndRender(3);
    const QList<QJsonObject> images = imageDictionaries(path("out.pdf"));
    // One image object for three uses shows the picture is shared rather than copied per page.
    ASSERT_EQ(images.size(), 1);
    EXPECT_EQ(images.front().value(QStringLiteral("/Filter")).toString(),
              QStringLiteral("/DCTDecode"));
    // A /Length equal to the JPEG's file size, together with /DCTDecode, shows the bytes are
    // passed through without re-encoding.
    EXPECT_EQ(images.front().value(QStringLiteral("/Length")).toInteger(), QFileInfo(jpeg).size());

    // The picture fills its box: its mean colour there, the page's grey just outside.
    QImage original(jpeg);
    // Scaling to one pixel with smooth filtering averages the whole picture, which is what the
    // rendered box is compared against; the tolerance of 20 absorbs resampling differences.
    const QColor mean = QColor::fromRgb(
        original.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixel(0, 0));
    // The sampled box is inset 2 points on each side so edge antialiasing is not averaged in. The
    // probes at x 98, x 342 and y 212 sit just outside the left, right and top edges.
    EXPECT_TRUE(test::coloursNear(page.averageColour(QRectF(102, 52, 236, 156)), mean, 20));
    EXPECT_TRUE(test::coloursNear(page.colourAt(98, 100), kGrey, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(342, 100), kGrey, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(200, 212), kGrey, 3));
}

TEST_F(ImageTest, PngAlphaLetsThePageShowThrough) {
    ASSERT_GT(m_lib.AddImageFromFile(twoHalves("alpha.png", kBlue, Qt::transparent), 0), 0);
    // Box x 100..300: the blue half covers 100..200 and the transparent half 200..300, where the
    // grey page must show.
    ASSERT_EQ(m_lib.DrawRotatedImage(100, 100, 200, 100, 0), 1);
    const test::RenderedPage page = saveAndRender();
    EXPECT_TRUE(test::coloursNear(page.colourAt(150, 150), kBlue, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(250, 150), kGrey, 3));
    // A picture with alpha needs a second image object as its mask.
    ASSERT_EQ(imageDictionaries(path("out.pdf")).size(), 2);  // the picture and its mask
}

TEST_F(ImageTest, TurnedImageTurnsAnticlockwiseAboutItsBottomLeftCorner) {
    ASSERT_GT(m_lib.AddImageFromFile(twoHalves("halves.png", kRed, kBlue), 0), 0);
    // Corner (200, 50), 100 wide, 50 high, turned 90 degrees. Width now runs upward from y 50 to
    // 150 and height runs leftward from x 200 to 150, so red fills y 50..100 and blue fills y
    // 100..150.
    ASSERT_EQ(m_lib.DrawRotatedImage(200, 50, 100, 50, 90), 1);
    const test::RenderedPage page = saveAndRender();
    // Quarter turn: the picture stands in x 150..200, its left half at the bottom.
    EXPECT_TRUE(test::coloursNear(page.colourAt(175, 75), kRed, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(175, 125), kBlue, 3));
    // One probe right of the turned box and one above it stay grey, which rules out a clockwise
    // turn or a turn about another corner.
    EXPECT_TRUE(test::coloursNear(page.colourAt(225, 75), kGrey, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(175, 160), kGrey, 3));
}

TEST_F(ImageTest, MaskedColourRangeBecomesTransparent) {
    ASSERT_GT(m_lib.AddImageFromFile(twoHalves("masked.png", kGreen, kBlue), 0), 0);
    // After this call the green left half is expected to render as page grey while the blue half
    // stays.
    ASSERT_EQ(m_lib.SetImageMask(0, 1, 0, 0, 1, 0), 1);
    ASSERT_EQ(m_lib.DrawRotatedImage(100, 100, 200, 100, 0), 1);
    const test::RenderedPage page = saveAndRender();
    EXPECT_TRUE(test::coloursNear(page.colourAt(150, 150), kGrey, 3));
    EXPECT_TRUE(test::coloursNear(page.colourAt(250, 150), kBlue, 3));
}

TEST_F(ImageTest, GifAndBmpPicturesAreDrawn) {
    // A one-pixel red GIF, written out byte by byte (Qt reads GIF but does not write it).
    const QByteArray gif = QByteArray::fromHex(
        "47494638396101000100800000ff000000000021f90400000000002c00000000010001000002024401003b");
    QFile gifFile(path("red.gif"));
    ASSERT_TRUE(gifFile.open(QIODevice::WriteOnly));
    gifFile.write(gif);
    gifFile.close();
    // Both halves are red, so the whole BMP is a single colour like the GIF.
    const QString bmp = twoHalves("red.bmp", kRed, kRed, "BMP");

    int page = 0;
    // Each format goes on its own page, page 1 then page 2, and is probed at the centre of the box
    // x 100..200, y 100..150.
    for (const QString& file : {path("red.gif"), bmp}) {
        SCOPED_TRACE(file.toStdString());
        ASSERT_EQ(m_lib.SelectPage(++page), 1);
        ASSERT_GT(m_lib.AddImageFromFile(file, 0), 0) << m_lib.LastErrorText().toStdString();
        ASSERT_EQ(m_lib.DrawRotatedImage(100, 100, 100, 50, 0), 1);
    }
    ASSERT_EQ(m_lib.SaveToFile(path("out.pdf")), 1);
    for (int n = 1; n <= 2; ++n) {
        const test::RenderedPage rendered = test::renderPage(path("out.pdf"), n);
        EXPECT_TRUE(test::coloursNear(rendered.colourAt(150, 125), kRed, 3)) << "page " << n;
    }
}

// A picture path is data from a list: what is no regular file is refused at once, never read
// or waited for (a FIFO with no writer, a device without end, a folder); a link to a picture
// is followed.
TEST_F(ImageTest, OnlyRegularFilesAreReadAsPictures) {
    const QString fifo = path("fifo.png");
    // A FIFO with no writer would block any open for reading, so accepting it would hang the test.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zeroLink = path("zero.png");
    // A link to /dev/zero is refused as well, so the check looks at the file the link leads to and
    // not only at the link.
    ASSERT_TRUE(QFile::link("/dev/zero", zeroLink));
    // A folder named like a PNG, so the extension alone cannot make it pass.
    ASSERT_TRUE(QDir(m_dir.path()).mkdir("folder.png"));
    for (const QString& refused :
         {fifo, QStringLiteral("/dev/zero"), zeroLink, path("folder.png")}) {
        SCOPED_TRACE(refused.toStdString());
        EXPECT_EQ(m_lib.AddImageFromFile(refused, 0), 0);
        EXPECT_TRUE(m_lib.LastErrorText().contains(QStringLiteral("not a regular file")))
            << m_lib.LastErrorText().toStdString();
    }
    const QString linked = path("linked.png");
    // Linking to a real picture passes, so links as such are not rejected.
    ASSERT_TRUE(QFile::link(twoHalves("halves.png", kRed, kBlue), linked));
    EXPECT_GT(m_lib.AddImageFromFile(linked, 0), 0);
}

TEST_F(ImageTest, MissingOrBrokenPictureIsRefusedWithAReason) {
    EXPECT_EQ(m_lib.AddImageFromFile(path("missing.png"), 0), 0);
    // The error text names the missing file.
    EXPECT_TRUE(m_lib.LastErrorText().contains(QStringLiteral("missing.png")));
    QFile broken(path("broken.png"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // A valid PNG signature followed by junk, so only decoding can reject it.
    broken.write("\x89PNG\r\n\x1a\nnot really");
    broken.close();
    EXPECT_EQ(m_lib.AddImageFromFile(path("broken.png"), 0), 0);
    // Unknown image ids are refused, and drawing with no picture ever loaded also fails.
    EXPECT_EQ(m_lib.SelectImage(12345), 0);
    EXPECT_EQ(m_lib.DrawRotatedImage(0, 0, 10, 10, 0), 0);
}

}  // namespace
}  // namespace vellora
