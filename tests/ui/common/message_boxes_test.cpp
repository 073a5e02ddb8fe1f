/*
 * Checks the shared message-box helpers with Qt Test. Before each call, an answer is arranged with
 * answerNextMessageBox; afterwards the returned record is inspected: whether a box appeared, and
 * its title, text, icon and buttons.
 */
#include <QTest>

#include "ui/common/message_boxes.h"
#include "ui/support/modal_answers.h"

using namespace vellora;

// The boxes every window shows: caption, icon and the answer the user clicked.
class MessageBoxesTest : public QObject {
    Q_OBJECT
  private slots:
    // Each row pairs the button the box is answered with and the result askYesNo must return, so
    // both answers are covered.
    void questionReturnsTheClickedAnswer_data() {
        QTest::addColumn<int>("button");
        QTest::addColumn<bool>("expected");
        QTest::newRow("yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("no") << int(QMessageBox::No) << false;
    }
    void questionReturnsTheClickedAnswer() {
        QFETCH(int, button);
        QFETCH(bool, expected);
        auto shown = test::answerNextMessageBox(QMessageBox::StandardButton(button));
        QCOMPARE(ui::askYesNo(nullptr, QStringLiteral("Go on?")), expected);
        QVERIFY(shown->shown);
        QCOMPARE(shown->title, QStringLiteral("Vellora"));
        QCOMPARE(shown->text, QStringLiteral("Go on?"));
        QCOMPARE(shown->icon, QMessageBox::Question);
        QCOMPARE(shown->buttons, QMessageBox::Yes | QMessageBox::No);
    }

    // A fresh answer is arranged before each of the two calls, since each arrangement is for the
    // next box only.
    void warningsAndNewsCarryTheirIcons() {
        auto warned = test::answerNextMessageBox(QMessageBox::Ok);
        ui::warn(nullptr, QStringLiteral("Please enter a number!"));
        QCOMPARE(warned->icon, QMessageBox::Warning);
        QCOMPARE(warned->text, QStringLiteral("Please enter a number!"));

        auto informed = test::answerNextMessageBox(QMessageBox::Ok);
        ui::inform(nullptr, QStringLiteral("User cancel the process!"));
        QCOMPARE(informed->icon, QMessageBox::Information);
        QCOMPARE(informed->title, QStringLiteral("Vellora"));
    }
};

QTEST_MAIN(MessageBoxesTest)
#include "message_boxes_test.moc"
