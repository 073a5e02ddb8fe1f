#include <QImage>
#include <QTest>

#include "ui/watermarks/document_preview_control.h"

using namespace vellora::ui;

// The preview picture: white until there is one, stretched into the page's shape, framed black.
class DocumentPreviewControlTest : public QObject {
    Q_OBJECT
  private slots:
    void showsThePictureInThePageShapeWithAFrame() {
        DocumentPreviewControl control;
        control.resize(300, 408);
        const QRect page = control.pageArea();
        QCOMPARE(page.size(), QSize(286, 408));
        QCOMPARE(page.left(), 7);  // centred across, at the top

        QImage shown = control.grab().toImage();
        QCOMPARE(shown.pixelColor(page.center()), QColor(Qt::white));
        QCOMPARE(shown.pixelColor(page.topLeft()), QColor(Qt::black));
        QCOMPARE(shown.pixelColor(page.bottomRight()), QColor(Qt::black));

        // A picture of another size fills the page area; its left half red, its right half blue.
        QImage picture(143, 204, QImage::Format_RGB32);
        picture.fill(Qt::blue);
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width() / 2; ++x) picture.setPixelColor(x, y, Qt::red);
        control.setPicture(picture);
        shown = control.grab().toImage();
        QCOMPARE(shown.pixelColor(page.left() + 20, page.center().y()), QColor(Qt::red));
        QCOMPARE(shown.pixelColor(page.right() - 20, page.center().y()), QColor(Qt::blue));
        QCOMPARE(shown.pixelColor(page.left(), page.center().y()), QColor(Qt::black));

        control.clearPicture();
        QCOMPARE(control.grab().toImage().pixelColor(page.center()), QColor(Qt::white));
    }
};

QTEST_MAIN(DocumentPreviewControlTest)
#include "document_preview_control_test.moc"
