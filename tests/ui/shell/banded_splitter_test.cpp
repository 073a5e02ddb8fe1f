/*
 * Checks that a BandedSplitter lets its divider be dragged only while the pointer stays inside the
 * band given to its constructor. The test treats 150 and 250 as that band's bounds. A drag to 240
 * moves the divider, drags to 400 and 100 leave it where it was, and a drag back to 160 moves it
 * again.
 */
#include <QFrame>
#include <QSplitterHandle>
#include <QTest>

#include "ui/shell/banded_splitter.h"

using namespace vellora;

// The divider between the two lists moves only while the pointer is in its band.
class BandedSplitterTest : public QObject {
    Q_OBJECT
  private slots:
    void theDividerFollowsThePointerOnlyInsideTheBand() {
        ui::BandedSplitter splitter(150, 250);
        // Opaque resize makes sizes() change during the drag, so each step can be checked before
        // the button is released.
        splitter.setOpaqueResize(true);
        splitter.addWidget(new QFrame);
        splitter.addWidget(new QFrame);
        splitter.resize(700, 900);
        // Starting at 200 puts the divider inside the band, so the first press lands on a handle
        // that is allowed to move.
        splitter.setSizes({200, 700});
        splitter.show();
        QVERIFY(QTest::qWaitForWindowExposed(&splitter));
        QSplitterHandle* handle = splitter.handle(1);
        // Splitter y is turned into handle-local y by subtracting handle->y(). This is worked out
        // on every call because the handle moves: with the handle at 200, dragTo(240) sends the
        // pointer to local 40.
        const auto dragTo = [&](int y) { QTest::mouseMove(handle, QPoint(100, y - handle->y())); };
        QTest::mousePress(handle, Qt::LeftButton, {}, QPoint(100, handle->height() / 2));
        dragTo(240);
        const int inside = splitter.sizes().first();
        // The press was at half the handle's height, so the first pane can differ from the pointer
        // by up to one handle height.
        QVERIFY2(qAbs(inside - 240) <= handle->height(), qPrintable(QString::number(inside)));
        dragTo(400);  // below the band: nothing moves
        QCOMPARE(splitter.sizes().first(), inside);
        dragTo(100);  // above it
        QCOMPARE(splitter.sizes().first(), inside);
        dragTo(160);
        QVERIFY(qAbs(splitter.sizes().first() - 160) <= handle->height());
        QTest::mouseRelease(handle, Qt::LeftButton, {}, QPoint(100, handle->height() / 2));
    }
};

QTEST_MAIN(BandedSplitterTest)
#include "banded_splitter_test.moc"
