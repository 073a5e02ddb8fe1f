/*
 * Drives the date/time watermark editor through its widgets and checks the record it edits. The
 * tests cover the default name and format, how a typed format maps to a list index, the order of
 * OK's checks and the page each one brings forward, the signed offset spins and their unit change,
 * and how the border page enables its controls. Every test builds a fresh Editor, which shows the
 * dialog active before any input, and reads the date-time part of the edited entry through
 * record().
 */
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "ui/controls/colour_swatch.h"
#include "ui/controls/font_list.h"
#include "ui/controls/number_spin.h"
#include "ui/controls/page_range_edit.h"
#include "ui/editors/date_time_border_page.h"
#include "ui/editors/date_time_general_page.h"
#include "ui/editors/date_time_watermark_editor.h"
#include "ui/editors/placement_section.h"
#include "ui/editors/range_page.h"
#include "ui/support/new_entry.h"
#include "ui/support/widget_driving.h"

using namespace vellora;
using namespace vellora::ui;
using namespace vellora::test;

namespace {

CWatermarkData dateTimeEntry() {
    return test::newEntryOfKind(kDateTimeKind);
}

// Owns the dialog, built from the given entry and list with index -1 and no preview service, and
// shown active so that typing and clicks reach it.
struct Editor {
    DateTimeWatermarkEditor dialog;
    explicit Editor(const CWatermarkList& list = {}, const CWatermarkData& entry = dateTimeEntry())
        : dialog(entry, list, -1, nullptr) {
        showActive(&dialog);
    }
    // A copy of the record taken at the time of the call, so it must be read again after each
    // change.
    SDateTimeWM record() const { return *dialog.editedEntry().pDateTime(); }
    DateTimeGeneralPage* general() const { return dialog.generalPage(); }
};

}  // namespace

class DateTimeEditorTest : public QObject {
    Q_OBJECT
  private slots:
    // The list already holds one default date-time entry, so the name gets the suffix "(1)" rather
    // than repeating the stored name.
    void opensWithTheStoredTextAndAFreeName() {
        Editor editor({dateTimeEntry()});
        QCOMPARE(editor.general()->nameEdit()->text(),
                 QStringLiteral("Dynamic Datetime watermark(1)"));
        QCOMPARE(editor.general()->formatList()->currentText(),
                 QStringLiteral("print at:{MM-dd-yy}"));
        QCOMPARE(editor.dialog.windowTitle(),
                 QStringLiteral("Dynamic Datetime watermark - (Dynamic datetime watermark)"));
        FontList* fonts = editor.general()->fontList();
        QCOMPARE(fonts->count(), 14);
        QCOMPARE(fonts->currentText(), QStringLiteral("Courier"));
    }

    // Typing exactly the text of a list entry selects that entry's index, here 5, or 0 for the
    // first entry. Any other text, even with an entry inside it, stores -1.
    void formatIsAnEntryIndexOrTyped_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("format");
        QTest::newRow("an entry typed") << "{MM-dd-yyyy}" << 5;
        QTest::newRow("words before an entry") << "Date {MM-dd-yyyy}" << -1;
        QTest::newRow("first entry") << "{HH:mm}" << 0;
    }
    void formatIsAnEntryIndexOrTyped() {
        QFETCH(QString, typed);
        QFETCH(int, format);
        Editor editor;
        typeInto(editor.general()->formatList()->lineEdit(), typed);
        QCOMPARE(editor.record().Text, typed);  // follows the typing at once
        // A null message means OK accepted the dialog without a warning.
        QVERIFY(!pressOk(&editor.dialog)->shown);
        QCOMPARE(editor.record().Format, format);
        QCOMPARE(editor.record().Text, typed);
    }

    // OK checks the format, then the name, then the page list, and switches to the page holding
    // the first failure.
    void checksBringTheirPageForward() {
        Editor editor({dateTimeEntry()});
        clickTab(editor.dialog.tabs(), 2);
        typeInto(editor.general()->formatList()->lineEdit(), "");
        auto noFormat = pressOk(&editor.dialog);
        QCOMPARE(noFormat->text, QStringLiteral("Please enter Format."));
        QCOMPARE(editor.dialog.tabs()->currentIndex(), 0);
        QTRY_VERIFY(editor.general()->formatList()->hasFocus());

        clickTab(editor.dialog.tabs(), 1);
        // Differs from the existing name only in case and is still refused.
        typeInto(editor.general()->nameEdit(), "dynamic DATETIME watermark");
        auto taken = pressOk(&editor.dialog);
        QCOMPARE(taken->text,
                 QStringLiteral("A watermark with the name you specified already "
                                "exists.\r\nPlease enter a different watermark name."));
        QCOMPARE(editor.dialog.tabs()->currentIndex(), 0);
        QTRY_VERIFY(editor.general()->nameEdit()->hasFocus());

        typeInto(editor.general()->nameEdit(), "Stamped");
        typeInto(editor.general()->formatList()->lineEdit(), "{t}");
        // Choosing a page list and leaving it empty fails on the range page, tab 1, even though
        // tab 0 is showing.
        click(editor.dialog.rangePage()->pageListButton());
        clickTab(editor.dialog.tabs(), 0);
        QCOMPARE(pressOk(&editor.dialog)->text, QStringLiteral("Please enter Page No."));
        QCOMPARE(editor.dialog.tabs()->currentIndex(), 1);
        typeInto(editor.dialog.rangePage()->listEdit(), "-1");
        QVERIFY(!pressOk(&editor.dialog)->shown);
        QCOMPARE(editor.dialog.editedEntry().WMName, QStringLiteral("Stamped"));
        QCOMPARE(editor.record().PageNum, QStringLiteral("-1"));
    }

    // Offsets are kept in points, 72 to the inch. In inches, 20 is held at 9, and the down button
    // steps from the whole part of -8.50 to -9.00, which is also the least value.
    void offsetsAreSignedAndHeldBelowThePageSize() {
        Editor editor;
        NumberSpin* x = editor.general()->xSpin();
        typeInto(x->edit(), "20");
        QCOMPARE(x->edit()->text(), QStringLiteral("9"));
        typeInto(x->edit(), "-8.50");
        QTest::mouseClick(x->downButton(), Qt::LeftButton);  // from the whole value -8
        QCOMPARE(x->edit()->text(), QStringLiteral("-9.00"));
        QTest::mouseClick(x->downButton(), Qt::LeftButton);
        QCOMPARE(x->edit()->text(), QStringLiteral("-9.00"));
        typeInto(editor.general()->ySpin()->edit(), "1.5");
        // -9 inches times 72 gives -648 points, and 1.5 inches gives 108.
        QCOMPARE(editor.record().PX, -9 * 72.0);
        QCOMPARE(editor.record().PY, 1.5 * 72);

        chooseEntry(editor.general()->placement()->unitList(), 2);
        QCOMPARE(x->edit()->text(), QStringLiteral("-648"));  // rounded like positive values
        QCOMPARE(editor.general()->ySpin()->edit()->text(), QStringLiteral("108"));
        // The least value in points is -595.
        QCOMPARE(x->minimum(), -595);
        typeInto(x->edit(), "-12.5");
        // The point field drops the dot, so "-12.5" reads as -125.
        QCOMPARE(x->edit()->text(), QStringLiteral("-125"));  // whole points only
    }

    // A stored fill shows its check ticked, yet the fill colour and thickness stay disabled until
    // the border group is switched on. Unticking the fill disables its colour again.
    void borderSwitchesItsControls() {
        CWatermarkData entry = dateTimeEntry();
        entry.pDateTime()->PageFill = 1;
        Editor editor({}, entry);
        clickTab(editor.dialog.tabs(), 2);
        DateTimeBorderPage* page = editor.dialog.borderPage();
        QVERIFY(page->fillCheck()->isChecked());
        QVERIFY(!page->fillColour()->pickButton()->isEnabled());
        QVERIFY(!page->thickness()->isEnabled());
        toggleGroup(page->border());
        QVERIFY(page->fillColour()->pickButton()->isEnabled());
        click(page->fillCheck());
        QVERIFY(!page->fillColour()->pickButton()->isEnabled());
        chooseEntry(page->style(), 4);
        chooseEntry(page->thickness(), 2);
        // The answer is queued before the pick button opens the colour dialog, and green, 0x80 in
        // the middle byte, is stored as 0x008000.
        answerColourDialog(QColor(0, 0x80, 0));
        QTest::mouseClick(page->borderColour()->pickButton(), Qt::LeftButton);
        const SDateTimeWM r = editor.record();
        QCOMPARE(r.PageBorder, 1);
        QCOMPARE(r.PageFill, 0);
        QCOMPARE(r.PageLineStyle, 4);
        QCOMPARE(r.PageLineTK, 2);
        QCOMPARE(r.PageBorderClr, 0x008000);
    }
};

QTEST_MAIN(DateTimeEditorTest)
#include "date_time_editor_test.moc"
