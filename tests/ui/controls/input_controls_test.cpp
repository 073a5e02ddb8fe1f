/*
 * Tests the number, page-range, combo, spin and font controls in a shown window, driving them with
 * real keystrokes and clicks. Pure helpers (classifyNumberText, normaliseNumberText, readDecimal,
 * chooseFontEntry) are checked from data tables. Widget tests place the control in a Form, type
 * through typeInto, and leave the edit with leave, which arranges an Ok answer so that a refusal
 * warning cannot block the run. Leaving an edit is what finishes or refuses its text, so most
 * widget checks follow a type-then-leave order.
 */
#include <QApplication>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/controls/font_list.h"
#include "ui/controls/number_edit.h"
#include "ui/controls/number_spin.h"
#include "ui/controls/numeric_combo_box.h"
#include "ui/controls/page_range_edit.h"
#include "ui/support/modal_answers.h"

using namespace vellora;
using namespace vellora::ui;

namespace {

// A shown, active window holding the control under test and a plain edit to move the focus to.
struct Form {
    QWidget window;
    QLineEdit* elsewhere = nullptr;

    // The layout reparents the control into the window, which then owns it and deletes it with the
    // Form. The window must be active, or focus changes and Tab keys would not reach the widgets.
    explicit Form(QWidget* control) {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(control);
        elsewhere = new QLineEdit(&window);
        layout->addWidget(elsewhere);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
    }
};

// Selecting all and pressing Delete clears the edit with key events, so the typed keys then pass
// through the control's own filtering from an empty text. Empty keys leave the edit empty.
void typeInto(QLineEdit* edit, const QString& keys) {
    edit->setFocus();
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, keys);
}

// Tabs out of edit; returns the message shown, if any. Waits until the answer has been given or
// can no longer come, so that no waiting answer is left for a later box.
std::shared_ptr<test::ShownMessage> leave(QLineEdit* edit) {
    // The arranged answer waits 400 ms, and waitUntil allows 100 ms more. The short wait
    // afterwards lets events queued by the Tab be processed before the caller checks focus and
    // text.
    constexpr int kAnswerWindowMs = 400;
    auto shown = test::answerNextMessageBox(QMessageBox::Ok, kAnswerWindowMs);
    QTest::keyClick(edit, Qt::Key_Tab);
    test::waitUntil([&] { return shown->shown; }, kAnswerWindowMs + 100);
    QTest::qWait(20);
    return shown;
}

}  // namespace

class InputControlsTest : public QObject {
    Q_OBJECT
  private slots:
    // An empty text or "-0" is Normalise rather than Valid. A lone minus or a trailing point is
    // Unfinished, since more keys can complete it. A point must follow a digit, and blanks around
    // a number are accepted.
    void textsAreClassifiedAsTheyAreTyped_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("state");
        const int invalid = int(NumberTextState::Invalid);
        const int unfinished = int(NumberTextState::Unfinished);
        const int normalise = int(NumberTextState::Normalise);
        const int valid = int(NumberTextState::Valid);
        QTest::newRow("empty") << "" << normalise;
        QTest::newRow("minus zero") << "-0" << normalise;
        QTest::newRow("lone minus") << "-" << unfinished;
        QTest::newRow("trailing point") << "12." << unfinished;
        QTest::newRow("leading zero") << "012" << normalise;
        QTest::newRow("zero") << "0" << valid;
        QTest::newRow("fraction") << "7.5" << normalise;
        QTest::newRow("whole") << "42" << valid;
        QTest::newRow("negative") << "-42" << valid;
        QTest::newRow("minus inside") << "4-2" << invalid;
        QTest::newRow("point first") << ".5" << invalid;
        QTest::newRow("point after minus") << "-.5" << invalid;
        QTest::newRow("two points") << "1.2.3" << invalid;
        QTest::newRow("letter") << "1a" << invalid;
        QTest::newRow("blanks around") << " 42 " << valid;
    }
    void textsAreClassifiedAsTheyAreTyped() {
        QFETCH(QString, text);
        QFETCH(int, state);
        QCOMPARE(int(classifyNumberText(text)), state);
    }

    // The default 24 passed below is what an empty text becomes. A negative zero such as "-00.00"
    // ends as plain "0", and a zero fraction is dropped entirely, so "3.0" becomes "3".
    void finishedTextsAreNormalised_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("finished");
        QTest::newRow("zeros both ends") << "007.50"
                                         << "7.5";
        QTest::newRow("bare fraction") << ".5"
                                       << "0.5";
        QTest::newRow("zero fraction") << "3.0"
                                       << "3";
        QTest::newRow("leading zero") << "012"
                                      << "12";
        QTest::newRow("minus zero") << "-0"
                                    << "0";
        QTest::newRow("negative with zeros") << "-007.250"
                                             << "-7.25";
        QTest::newRow("zeros only") << "000"
                                    << "0";
        QTest::newRow("zero point zero") << "-00.00"
                                         << "0";
        QTest::newRow("empty takes the default") << ""
                                                 << "24";
    }
    void finishedTextsAreNormalised() {
        QFETCH(QString, text);
        QFETCH(QString, finished);
        QCOMPARE(normaliseNumberText(text, 24), finished);
    }

    // Unfinished texts still read as numbers: "12." gives 12 and a lone minus gives 0. readWhole
    // truncates ("3.7" gives 3) and clamps a value beyond int, such as 99999999999, to the int
    // maximum.
    void textsAreReadLikeStoredNumbers() {
        QCOMPARE(readDecimal("12."), 12.0);
        QCOMPARE(readDecimal("-"), 0.0);
        QCOMPARE(readDecimal("2.75"), 2.75);
        QCOMPARE(readWhole("3.7"), 3);
        QCOMPARE(readWhole("-12"), -12);
        QCOMPARE(readWhole("99999999999"), std::numeric_limits<int>::max());
        QCOMPARE(twoDecimals(25.44), QStringLiteral("25.44"));
    }

    // What each mode lets through, key by key, into an empty edit.
    void keystrokesFollowTheMode_data() {
        // The mode column holds NumberMode values cast to int, and the row names tell which mode
        // each number is. Keys a mode does not allow are dropped one at a time, so "1.2.3" in an
        // unsigned decimal edit keeps only the first point and shows "1.23".
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("keys");
        QTest::addColumn<QString>("shown");
        QTest::newRow("whole: minus ignored") << 2 << "-5"
                                              << "5";
        QTest::newRow("whole: point ignored") << 2 << "1.5"
                                              << "15";
        QTest::newRow("signed whole: minus first") << 3 << "-12"
                                                   << "-12";
        QTest::newRow("signed whole: minus later ignored") << 3 << "1-2"
                                                           << "12";
        QTest::newRow("unsigned decimal: second point ignored") << 1 << "1.2.3"
                                                                << "1.23";
        QTest::newRow("unsigned decimal: minus ignored") << 1 << "-2.5"
                                                         << "2.5";
        QTest::newRow("signed decimal: point after minus ignored") << 0 << "-.5"
                                                                   << "-5";
        QTest::newRow("letters and blanks ignored") << 0 << "4 x2"
                                                    << "42";
    }
    void keystrokesFollowTheMode() {
        QFETCH(int, mode);
        QFETCH(QString, keys);
        QFETCH(QString, shown);
        // The edit is created without a parent and adopted by Form's window, which deletes it at
        // the end of the test function.
        auto* edit = new NumberEdit(NumberMode(mode));
        Form form(edit);
        typeInto(edit, keys);
        QCOMPARE(edit->text(), shown);
    }

    // Three leaves in a row. An unfinished "12." is refused with the warning and keeps both focus
    // and text. "012" is accepted, shown as "12", and the focus moves on. An empty text takes the
    // default 24 set here.
    void leavingFinishesOrRefusesTheText() {
        auto* edit = new NumberEdit(NumberMode::UnsignedDecimal);
        QVERIFY(edit->setDefaultValue(24));
        Form form(edit);

        typeInto(edit, "12.");
        auto refused = leave(edit);
        QVERIFY(refused->shown);
        QCOMPARE(refused->title, QStringLiteral("Vellora"));
        QCOMPARE(refused->text, QStringLiteral("Please enter a number!"));
        QCOMPARE(refused->icon, QMessageBox::Warning);
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->text(), QStringLiteral("12."));

        typeInto(edit, "012");
        QVERIFY(!leave(edit)->shown);
        QCOMPARE(edit->text(), QStringLiteral("12"));
        QVERIFY(form.elsewhere->hasFocus());

        typeInto(edit, "");
        QVERIFY(!leave(edit)->shown);
        QCOMPARE(edit->text(), QStringLiteral("24"));
    }

    // An unsigned mode refuses a negative default and keeps 0, while a signed mode accepts -1.
    void unsignedModesRefuseANegativeDefault() {
        NumberEdit whole(NumberMode::UnsignedWhole);
        QVERIFY(!whole.setDefaultValue(-1));
        QCOMPARE(whole.defaultValue(), 0);
        NumberEdit signedEdit(NumberMode::SignedWhole);
        QVERIFY(signedEdit.setDefaultValue(-1));
        QCOMPARE(signedEdit.defaultValue(), -1);
    }

    // Letters and the blank are dropped as they are typed, leaving a list that is accepted on
    // leaving without any box.
    void rangeEditTakesPageListCharactersOnly() {
        auto* edit = new PageRangeEdit;
        Form form(edit);
        typeInto(edit, "1a, 3-5x");
        QCOMPARE(edit->text(), QStringLiteral("1,3-5"));
        QVERIFY(!leave(edit)->shown);
    }

    // In "1,7,3-", the unfinished range "3-" starts at index 4, after the four characters "1,7,".
    // That part is left selected, and the focus stays on the edit.
    void rangeEditRefusesABadListWithTheWrongPartSelected() {
        auto* edit = new PageRangeEdit;
        Form form(edit);
        typeInto(edit, "1,7,3-");
        auto refused = leave(edit);
        QVERIFY(refused->shown);
        QCOMPARE(refused->text, QStringLiteral("Please enter a valid page range."));
        QCOMPARE(refused->icon, QMessageBox::Warning);
        QVERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QStringLiteral("3-"));
        QCOMPARE(edit->selectionStart(), 4);
    }

    // Alt+Down opens the list, and setting the index while it is open, then closing it, stands for
    // a click on "Last page". Typing into the number edit drops the entry, so chosenEntry becomes
    // -1 and the typed "-1" is read as a whole number. A lone minus is refused on leaving.
    void numericComboTakesAnEntryOrATypedNumber() {
        auto* combo = new NumericComboBox(NumberMode::SignedWhole);
        combo->addItems({"Next page", "Previous page", "Last page"});
        Form form(combo);

        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Down, Qt::AltModifier);
        QTest::qWait(50);
        combo->setCurrentIndex(2);  // the entry as a click in the open list leaves it
        combo->hidePopup();
        QCOMPARE(combo->chosenEntry(), 2);
        QVERIFY(!leave(combo->numberEdit())->shown);  // an entry is not held to number rules

        typeInto(combo->numberEdit(), "-1x");
        QCOMPARE(combo->currentText(), QStringLiteral("-1"));
        QCOMPARE(combo->chosenEntry(), -1);
        QCOMPARE(combo->numberEdit()->wholeValue(), -1);

        typeInto(combo->numberEdit(), "-");
        QCOMPARE(leave(combo->numberEdit())->text, QStringLiteral("Please enter a number!"));
    }

    // The range is 0 to 3, shown with two decimals. The up button steps from the whole value 2 to
    // 3.00, a second click stays at the top, and the Down key goes to 2.00 without taking the
    // focus away. With the step rule shown + 10 * direction, the down button gives 2 - 10 = -8.
    // That lies inside the new range -50 to 50 and is shown as "-8.00".
    void spinButtonsMoveTheValueWithinTheirRange() {
        auto* spin = new NumberSpin(NumberMode::UnsignedDecimal);
        spin->setRange(0, 3);
        Form form(spin);
        spin->edit()->setText("2.60");
        QTest::mouseClick(spin->upButton(), Qt::LeftButton);
        QCOMPARE(spin->edit()->text(), QStringLiteral("3.00"));  // from the whole value 2
        QTest::mouseClick(spin->upButton(), Qt::LeftButton);
        QCOMPARE(spin->edit()->text(), QStringLiteral("3.00"));
        spin->edit()->setFocus();
        QTest::keyClick(spin->edit(), Qt::Key_Down);
        QCOMPARE(spin->edit()->text(), QStringLiteral("2.00"));
        QVERIFY(spin->edit()->hasFocus());

        spin->setStepRule([](double shown, int direction) { return shown + 10 * direction; });
        spin->setRange(-50, 50);
        QTest::mouseClick(spin->downButton(), Qt::LeftButton);
        QCOMPARE(spin->edit()->text(), QStringLiteral("-8.00"));
    }

    // confirmEdits checks every edit under the window, including the one on the hidden second tab.
    // The lone minus there is refused, its tab is brought forward, and the edit gets the focus.
    // Because that focus arrives through the event loop, it is awaited with QTRY_VERIFY. Once the
    // text is valid, confirming succeeds and normalises "-3.50" to "-3.5".
    void okConfirmsEditsOnHiddenPagesToo() {
        auto* tabs = new QTabWidget;
        auto* first = new QWidget;
        auto* second = new QWidget;
        auto* edit = new NumberEdit(NumberMode::SignedDecimal, second);
        tabs->addTab(first, "First");
        tabs->addTab(second, "Second");
        Form form(tabs);
        edit->setText("-");
        QCOMPARE(tabs->currentIndex(), 0);
        auto shown = test::answerNextMessageBox(QMessageBox::Ok);
        QVERIFY(!confirmEdits(&form.window));
        QVERIFY(shown->shown);
        QCOMPARE(tabs->currentIndex(), 1);
        QTRY_VERIFY(edit->hasFocus());

        edit->setText("-3.50");
        QVERIFY(confirmEdits(&form.window));
        QCOMPARE(edit->text(), QStringLiteral("-3.5"));
    }

    // With the four entries below, the first 2 standard: a standard "Symbol" is found at 1, and an
    // installed one at its twin at 3. An installed name wrongly flagged standard is still found at
    // its installed entry. A name with no matching entry of the asked kind falls back to entry 0,
    // flagged standard.
    void storedFontsFindTheirEntries_data() {
        QTest::addColumn<QString>("font");
        QTest::addColumn<bool>("standard");
        QTest::addColumn<int>("index");
        QTest::addColumn<bool>("standardAfter");
        // Two standard entries, then installed families, one named like a standard font.
        QTest::newRow("standard font") << "Symbol" << true << 1 << true;
        QTest::newRow("installed font") << "DejaVu Sans" << false << 2 << false;
        QTest::newRow("installed, named like a standard one") << "Symbol" << false << 3 << false;
        QTest::newRow("installed flagged standard") << "DejaVu Sans" << true << 2 << false;
        QTest::newRow("standard name, no installed twin") << "Courier" << false << 0 << true;
        QTest::newRow("unknown font") << "No Such Font" << false << 0 << true;
        QTest::newRow("empty name") << "" << true << 0 << true;
    }
    void storedFontsFindTheirEntries() {
        QFETCH(QString, font);
        QFETCH(bool, standard);
        QFETCH(int, index);
        QFETCH(bool, standardAfter);
        const QStringList entries = {"Courier", "Symbol", "DejaVu Sans", "Symbol"};
        QCOMPARE(chooseFontEntry(entries, 2, font, standard), (FontChoice{index, standardAfter}));
    }

    // The 14 standard entries run from Courier at 0 to ZapfDingbats at 13, and installed families
    // follow from 14 in installedFontFamilies order. The test needs DejaVu Sans installed.
    // Standard and installed entries carry different icons. A selection made before refill is
    // still current after it, and still marked as installed.
    void fontListHoldsStandardThenInstalledFonts() {
        FontList all(true);
        FontList standardOnly(false);
        QCOMPARE(standardOnly.count(), 14);
        QCOMPARE(all.itemText(0), QStringLiteral("Courier"));
        QCOMPARE(all.itemText(13), QStringLiteral("ZapfDingbats"));
        const QStringList installed = installedFontFamilies();
        QVERIFY(installed.contains(QStringLiteral("DejaVu Sans")));
        QCOMPARE(all.count(), 14 + installed.size());
        QCOMPARE(all.itemText(14), installed.first());
        QVERIFY(!all.itemIcon(0).isNull());
        QVERIFY(all.itemIcon(0).cacheKey() != all.itemIcon(14).cacheKey());

        all.selectFont(QStringLiteral("DejaVu Sans"), false);
        all.refill();
        QCOMPARE(all.currentText(), QStringLiteral("DejaVu Sans"));
        QVERIFY(!all.currentIsStandard());
    }
};

QTEST_MAIN(InputControlsTest)
#include "input_controls_test.moc"
