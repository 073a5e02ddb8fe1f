/*
 * Drives the text watermark editor and checks each part of its behaviour. It covers the choice of
 * a free name, the order of the checks that OK runs, how margins and offsets are converted between
 * units and stepped, which controls layout and tiling turn off, and the clamping of font size,
 * rotation and angles. It also covers the macro menu, the link and page range pages, and the date
 * and time formats. Each test builds an Editor over an optional list of other entries and an entry
 * to edit. The test fills widgets through the shared driving helpers and reads results either from
 * the widgets or from record(), a copy of the edited text record. pressOk returns what message, if
 * any, OK showed, so a refusal can be checked and the dialog stays open.
 */
#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "rules/date_time_codes.h"
#include "ui/controls/colour_swatch.h"
#include "ui/controls/font_list.h"
#include "ui/controls/number_spin.h"
#include "ui/controls/numeric_combo_box.h"
#include "ui/controls/opacity_slider.h"
#include "ui/controls/page_range_edit.h"
#include "ui/controls/position_grid.h"
#include "ui/editors/links_page.h"
#include "ui/editors/page_number_dialog.h"
#include "ui/editors/placement_section.h"
#include "ui/editors/range_page.h"
#include "ui/editors/text_date_time_page.h"
#include "ui/editors/text_effect_page.h"
#include "ui/editors/text_general_page.h"
#include "ui/editors/text_watermark_editor.h"
#include "ui/support/widget_driving.h"

using namespace vellora;
using namespace vellora::ui;
using namespace vellora::test;

namespace {

// Builds a text entry carrying only a kind and a name; every other field keeps its default. The
// tests rely on defaults such as the text shown, a 9 x 12 inch page and 20 % margins.
CWatermarkData textEntry(const QString& name = QStringLiteral("Text Watermark")) {
    CWatermarkData entry;
    entry.SetType(kTextKind);
    entry.setName(name);
    return entry;
}

// Builds the list of other entries the editor checks names against, one default text entry per
// name, in the given order.
CWatermarkList listOf(std::initializer_list<const char*> names) {
    CWatermarkList list;
    for (const char* name : names) list.append(textEntry(name));
    return list;
}

// An editor of a new text watermark (or of entry), shown and active.
struct Editor {
    TextWatermarkEditor dialog;
    // The defaults give a new entry (index -1) among no others. A non-negative editIndex marks the
    // entry as the list member being edited, so its own name does not count as taken.
    explicit Editor(const CWatermarkList& list = {}, const CWatermarkData& entry = textEntry(),
                    int editIndex = -1)
        : dialog(entry, list, editIndex, nullptr) {
        showActive(&dialog);
    }
    // Returns a copy of the text part of the edited entry as it stands now.
    STextWM record() const { return *dialog.editedEntry().pText(); }
    TextGeneralPage* general() { return dialog.generalPage(); }
    PlacementSection* placement() { return general()->placement(); }
    void showTab(int index) { clickTab(dialog.tabs(), index); }
};

// Reads the spin's text as displayed, which shows its rounding and its unit's decimals.
QString shown(NumberSpin* spin) {
    return spin->edit()->text();
}

}  // namespace

class TextEditorTest : public QObject {
    Q_OBJECT
  private slots:
    void newWatermarksGetAFreeNameWithoutRegardToCase() {
        // The name check ignores case: "text watermark" blocks "Text Watermark", so the first free
        // name is "Text Watermark(1)".
        Editor editor(listOf({"text watermark", "Other"}));
        QCOMPARE(editor.dialog.nameEdit()->text(), QStringLiteral("Text Watermark(1)"));
        QCOMPARE(editor.dialog.windowTitle(), QStringLiteral("Add Text Watermark"));

        // Both the plain name and the "(1)" form are taken, the second one in different case, so
        // counting goes on to (2).
        Editor second(listOf({"Text Watermark", "TEXT WATERMARK(1)"}));
        QCOMPARE(second.dialog.nameEdit()->text(), QStringLiteral("Text Watermark(2)"));
    }

    void nameChecksComeFirst_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("editIndex");
        QTest::addColumn<QString>("message");
        const QString taken = QStringLiteral(
            "A watermark with the name you specified already exists.\r\nPlease enter a different "
            "watermark name.");
        // A name of only spaces counts as empty, and it is reported before the blank text.
        QTest::newRow("only spaces") << "   " << -1 << "Please enter watermark name.";
        // The name is trimmed and compared without regard to case. Editing entry 0, "Logo", with "
        // other " clashes with entry 1.
        QTest::newRow("taken by another entry") << " other " << 0 << taken;
        QTest::newRow("taken, creating") << "Logo" << -1 << taken;
        // Editing entry 0 under "LOGO" keeps its own name, so the name passes and the blank text
        // is what gets reported.
        QTest::newRow("its own name kept") << "LOGO" << 0 << "Please enter Text.";
    }
    void nameChecksComeFirst() {
        QFETCH(QString, name);
        QFETCH(int, editIndex);
        QFETCH(QString, message);
        const CWatermarkList list = listOf({"Logo", "Other"});
        // When editing, the entry handed in is the list's own member at editIndex; otherwise it is
        // a new default entry.
        Editor editor(list, editIndex >= 0 ? list[editIndex] : textEntry(), editIndex);
        typeInto(editor.dialog.nameEdit(), name);
        typeInto(editor.dialog.textEdit(), "  ");  // a blank text, reported after the name
        // The second tab is shown before OK, so the check below also shows that focus moves back
        // to the field that was refused.
        editor.showTab(1);
        auto refused = pressOk(&editor.dialog);
        QVERIFY(refused->shown);
        QCOMPARE(refused->text, message);
        QCOMPARE(refused->title, QStringLiteral("Vellora"));
        QCOMPARE(refused->icon, QMessageBox::Warning);
        QVERIFY(editor.dialog.isVisible());
        // The field named in the message is the one expected to receive focus: the text edit for
        // the text check, the name edit for all the name checks.
        QLineEdit* focused =
            message.contains("Text") ? editor.dialog.textEdit() : editor.dialog.nameEdit();
        QTRY_VERIFY(focused->hasFocus());
        QCOMPARE(editor.dialog.nameEdit()->text(), name);  // left as typed
    }

    void okStoresEveryPageAndTheTrimmedName() {
        Editor editor;
        typeInto(editor.dialog.nameEdit(), "  Draft  ");
        // The text keeps the macro as typed in TextShow. Text receives its expansion into date
        // codes, "%A,%B %d,%Y" for a new entry's date setting.
        typeInto(editor.dialog.textEdit(), "DRAFT %LocalDate%");
        // Cell 8 of the position grid is stored in Position as 8.
        click(editor.placement()->grid()->cell(8));
        click(editor.general()->tileCheck());
        typeInto(editor.general()->sizeSpin()->edit(), "36");
        QVERIFY(!pressOk(&editor.dialog)->shown);
        QCOMPARE(editor.dialog.result(), int(QDialog::Accepted));

        const CWatermarkData out = editor.dialog.editedEntry();
        QCOMPARE(out.WMName, QStringLiteral("Draft"));
        const STextWM& r = *out.pText();
        QCOMPARE(r.Name, QStringLiteral("Draft"));
        QCOMPARE(r.TextShow, QStringLiteral("DRAFT %LocalDate%"));
        QCOMPARE(r.Text, QStringLiteral("DRAFT %A,%B %d,%Y"));
        // A new record names no font, so the editor falls back to the standard Courier and sets
        // StandardFont to 1.
        QCOMPARE(r.Font, QStringLiteral("Courier"));  // a new record names no font
        QCOMPARE(r.StandardFont, 1);
        QCOMPARE(r.CharSize, 36);
        QCOMPARE(r.TileStyle, 1);
        QCOMPARE(r.Position, 8);
        // 20 % of the 9 x 12 inch page, in points; tile gaps of 0.07 inch.
        QCOMPARE(r.PTop, 12 * 20 / 100.0 * 72);
        QCOMPARE(r.PLeft, 9 * 20 / 100.0 * 72);
        QCOMPARE(r.POffX, 0.07 * 72);
    }

    void cancelLeavesTheEntryAsItWas() {
        const CWatermarkList list = listOf({"Logo"});
        Editor editor(list, list[0], 0);
        typeInto(editor.dialog.textEdit(), "changed");
        // The list passed in is a const copy that the editor only reads. After reject its entry
        // still shows the default text.
        editor.dialog.reject();
        QCOMPARE(list[0].pText()->TextShow, QStringLiteral("Vellora"));
    }

    void unitsConvertMarginsAndOffsets() {
        Editor editor;
        PlacementSection* p = editor.placement();
        // Turning percent off converts the default 20 % of the 12 inch height into 2.40 inches.
        click(p->usePercent());  // off: 20 % of 12 inches
        QCOMPARE(shown(p->topMargin()), QStringLiteral("2.40"));
        typeInto(p->topMargin()->edit(), "1.00");
        chooseEntry(p->unitList(), 1);
        // The editor converts one inch as 25.44 mm, so 1.00 becomes 25.44, and the 0.07 inch
        // offset becomes 0.07 * 25.44 = 1.7808, shown as 1.78.
        QCOMPARE(shown(p->topMargin()), QStringLiteral("25.44"));
        QCOMPARE(shown(editor.general()->offsetX()), QStringLiteral("1.78"));  // 0.07 * 25.44
        chooseEntry(p->unitList(), 0);
        QCOMPARE(shown(p->topMargin()), QStringLiteral("1.00"));

        chooseEntry(p->unitList(), 1);
        typeInto(p->topMargin()->edit(), "10.00");
        chooseEntry(p->unitList(), 2);
        // 10 mm divided by 25.44 and times 72 is 28.30 points, shown as 28, since points show no
        // decimals.
        QCOMPARE(shown(p->topMargin()), QStringLiteral("28"));
        QCOMPARE(editor.record().Units, 2);
        QCOMPARE(editor.record().PTop, 28.0);
        // In points the margins take whole numbers only.
        typeInto(p->topMargin()->edit(), "3.5");
        // The decimal point is refused, so the typed "3.5" leaves the digits "35".
        QCOMPARE(shown(p->topMargin()), QStringLiteral("35"));
    }

    void oppositeMarginsStayWithinThePage() {
        Editor editor;
        PlacementSection* p = editor.placement();
        click(p->usePercent());
        typeInto(p->topMargin()->edit(), "10");
        typeInto(p->bottomMargin()->edit(), "5");
        // The page is 12 inches tall, so with a top margin of 10 the bottom margin can be at most
        // 2; the typed 5 is held to 2.
        QCOMPARE(shown(p->bottomMargin()), QStringLiteral("2"));
        typeInto(p->bottomMargin()->edit(), "1.00");
        // Three steps up from 1.00 stop at the maximum, 2.00.
        for (int i = 0; i < 3; ++i)
            QTest::mouseClick(p->bottomMargin()->upButton(), Qt::LeftButton);
        QCOMPARE(shown(p->bottomMargin()), QStringLiteral("2.00"));
        QCOMPARE(p->bottomMargin()->maximum(), 2);
    }

    void marginSpinsStepToRoundValues_data() {
        QTest::addColumn<int>("unit");
        QTest::addColumn<bool>("percent");
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("up");
        QTest::addColumn<QString>("after");
        // Each step moves to the next round value rather than adding a fixed amount. In mm and in
        // points that value is a multiple of 10 (23 goes up to 30 and down to 20, and 20 goes up
        // to 30), in inches a multiple of 0.5, and in percent a multiple of 5. A step down never
        // goes below 0.
        QTest::newRow("mm up") << 1 << false << "23.00" << true << "30.00";
        QTest::newRow("mm down") << 1 << false << "23.00" << false << "20.00";
        QTest::newRow("mm up from a multiple") << 1 << false << "20.00" << true << "30.00";
        QTest::newRow("points up") << 2 << false << "23" << true << "30";
        QTest::newRow("inches up") << 0 << false << "2.50" << true << "3.00";
        QTest::newRow("percent up") << 0 << true << "23" << true << "25";
        QTest::newRow("percent down") << 2 << true << "25" << false << "20";
        QTest::newRow("never below 0") << 1 << false << "5.00" << false << "0.00";
    }
    void marginSpinsStepToRoundValues() {
        QFETCH(int, unit);
        QFETCH(bool, percent);
        QFETCH(QString, start);
        QFETCH(bool, up);
        QFETCH(QString, after);
        Editor editor;
        PlacementSection* p = editor.placement();
        // Margins start in percent, so the rows that want units turn percent off first, before a
        // unit is chosen.
        if (!percent) click(p->usePercent());
        chooseEntry(p->unitList(), unit);
        typeInto(p->leftMargin()->edit(), start);
        QTest::mouseClick(up ? p->leftMargin()->upButton() : p->leftMargin()->downButton(),
                          Qt::LeftButton);
        QCOMPARE(shown(p->leftMargin()), after);
    }

    void usePercentConvertsMargins() {
        Editor editor;
        PlacementSection* p = editor.placement();
        typeInto(p->leftMargin()->edit(), "50");
        click(p->usePercent());
        // 50 % of the 9 inch width is 4.50 inches, and the untouched top margin of 20 % of 12
        // inches is 2.40. The record stores the left margin in points, 4.5 * 72 = 324.
        QCOMPARE(shown(p->leftMargin()), QStringLiteral("4.50"));
        QCOMPARE(shown(p->topMargin()), QStringLiteral("2.40"));
        QCOMPARE(editor.record().Percentage, 0);
        QCOMPARE(editor.record().PLeft, 4.5 * 72);
        click(p->usePercent());
        // Turning percent back on converts 4.50 inches into 50 again, with a maximum of 100.
        QCOMPARE(shown(p->leftMargin()), QStringLiteral("50"));
        QCOMPARE(p->leftMargin()->maximum(), 100);
    }

    void layoutAndTilingTurnControlsOff() {
        Editor editor;
        TextGeneralPage* g = editor.general();
        PositionGrid* grid = editor.placement()->grid();
        QVERIFY(grid->isEnabled());
        // The offsets are off until tiling is ticked.
        QVERIFY(!g->offsetX()->isEnabled());
        chooseEntry(g->layoutList(), 1);  // "Fit to margins"
        QVERIFY(!g->sizeSpin()->isEnabled());
        QVERIFY(!grid->isEnabled());
        // The layout list and FixOrFit run opposite ways: entry 1, "Fit to margins", stores 0, and
        // entry 0 stores 1. Fitting turns off both the size spin and the position grid.
        QCOMPARE(editor.record().FixOrFit, 0);
        chooseEntry(g->layoutList(), 0);
        QVERIFY(g->sizeSpin()->isEnabled());
        click(g->tileCheck());
        // Tiling turns off the grid but keeps the size spin and turns on the offsets.
        QVERIFY(!grid->isEnabled());
        QVERIFY(g->sizeSpin()->isEnabled());
        QVERIFY(g->offsetX()->isEnabled());
        QCOMPARE(editor.record().FixOrFit, 1);
    }

    void fontSizeIsHeldTo1To100AndEmptyMeans24() {
        Editor editor;
        NumberEdit* size = editor.general()->sizeSpin()->edit();
        typeInto(size, "150");
        QCOMPARE(size->text(), QStringLiteral("100"));
        typeInto(size, "0");
        QCOMPARE(size->text(), QStringLiteral("1"));
        // An emptied size is not refused. Leaving the edit shows no message and puts back the
        // default of 24, which the record also takes.
        typeInto(size, "");
        QVERIFY(!leaveEdit(size)->shown);
        QCOMPARE(size->text(), QStringLiteral("24"));
        QCOMPARE(editor.record().CharSize, 24);
        typeInto(size, "-");
        QCOMPARE(size->text(), QString());  // no minus sign in a size
    }

    void fontsFollowTheStoredKind() {
        CWatermarkData unknown = textEntry();
        // An unknown family with StandardFont 0 cannot be shown, so the list falls back to Courier
        // and the record switches to a standard font.
        unknown.pText()->Font = QStringLiteral("No Such Family");
        unknown.pText()->StandardFont = 0;
        Editor editor({}, unknown);
        FontList* fonts = editor.general()->fontList();
        QCOMPARE(fonts->currentText(), QStringLiteral("Courier"));
        QCOMPARE(editor.record().StandardFont, 1);
        // The embed check is off for the standard font and comes on once an installed family is
        // chosen.
        QVERIFY(!editor.general()->embedCheck()->isEnabled());

        chooseEntry(fonts, fonts->findText(QStringLiteral("DejaVu Sans")));
        QCOMPARE(editor.record().Font, QStringLiteral("DejaVu Sans"));
        QCOMPARE(editor.record().StandardFont, 0);
        QVERIFY(editor.general()->embedCheck()->isEnabled());
        // Refilling the font list keeps the chosen family selected.
        QTest::mouseClick(editor.general()->refillButton(), Qt::LeftButton);
        QCOMPARE(fonts->currentText(), QStringLiteral("DejaVu Sans"));
    }

    void colourComesFromTheColourDialog() {
        Editor editor;
        answerColourDialog(QColor(0x11, 0x22, 0x33));
        QTest::mouseClick(editor.general()->colour()->pickButton(), Qt::LeftButton);
        // The chosen colour is stored with red in the low byte: red 0x11, green 0x22, blue 0x33
        // give 0x332211.
        QCOMPARE(editor.record().CharClr, 0x332211);
        QCOMPARE(editor.general()->colour()->swatch()->colourRef(), 0x332211);
    }

    void effectPageHoldsRotationAndShadow() {
        Editor editor;
        editor.showTab(1);
        TextEffectPage* e = editor.dialog.effectPage();
        // The shadow angle stays off until the shadow group is ticked.
        QVERIFY(!e->shadowAngle()->isEnabled());
        toggleGroup(e->shadow());
        QVERIFY(e->shadowAngle()->isEnabled());
        // Rotation and shadow angle are held to -360..360: -400 becomes -360, and 400 becomes 360.
        typeInto(e->rotation()->edit(), "-400");
        QCOMPARE(e->rotation()->edit()->text(), QStringLiteral("-360"));
        typeInto(e->shadowAngle()->edit(), "400");
        QCOMPARE(e->shadowAngle()->edit()->text(), QStringLiteral("360"));
        e->opacity()->setFocus();
        // One page step of the opacity slider leaves EffectOp at 90.
        QTest::keyClick(e->opacity()->slider(), Qt::Key_PageDown);
        const STextWM& r = editor.record();
        QCOMPARE(r.Shadow, 1);
        QCOMPARE(r.Rotation, -360);
        QCOMPARE(r.SWAngle, 360);
        QCOMPARE(r.EffectOp, 90);
    }

    void macroMenuInsertsAtTheCaret() {
        Editor editor;
        QMenu* menu = editor.dialog.macroMenu();
        QStringList entries;
        for (QAction* action : menu->actions()) {
            // Separators are recorded as "|", so the joined string shows how the menu is grouped.
            entries << (action->isSeparator() ? QStringLiteral("|") : action->text());
        }
        QCOMPARE(entries.join(u' '),
                 QStringLiteral("Title Suject Author Keywords | PageNumber | "
                                "reg copyright | Filename | LocalDate LocalTime"));
        QLineEdit* text = editor.dialog.textEdit();
        typeInto(text, "ab");
        // The caret is moved from the end to between "a" and "b", and Shift+Left then selects "a".
        // The macro replaces that selection, leaving the caret right after "%Title%", at position
        // 7.
        QTest::keyClick(text, Qt::Key_Left);
        QTest::keyClick(text, Qt::Key_Left, Qt::ShiftModifier);  // "a" selected
        QTest::mouseClick(editor.dialog.macroButton(), Qt::LeftButton);
        QTRY_VERIFY(menu->isVisible());
        // Down highlights the first entry, Title, and Return triggers it.
        QTest::keyClick(menu, Qt::Key_Down);  // Title
        QTest::keyClick(menu, Qt::Key_Return);
        QCOMPARE(text->text(), QStringLiteral("%Title%b"));
        QCOMPARE(text->cursorPosition(), 7);
        QTRY_VERIFY(text->hasFocus());
        QCOMPARE(editor.record().Text, QStringLiteral("%Title%b"));
    }

    void pageNumberMacroAsksForTheStart_data() {
        QTest::addColumn<QString>("start");
        QTest::addColumn<bool>("accept");
        QTest::addColumn<QString>("inserted");
        // A start of 1 inserts the plain macro. Any other start is written after a colon, and "03"
        // is read as the number 3. Cancelling inserts nothing.
        QTest::newRow("from 1") << "1" << true << "%PageNumber%";
        QTest::newRow("from 3") << "3" << true << "%PageNumber:3%";
        QTest::newRow("normalised on OK") << "03" << true << "%PageNumber:3%";
        QTest::newRow("cancelled") << "3" << false << "";
    }
    void pageNumberMacroAsksForTheStart() {
        QFETCH(QString, start);
        QFETCH(bool, accept);
        QFETCH(QString, inserted);
        Editor editor;
        typeInto(editor.dialog.textEdit(), "");
        // Shared, so the label text captured inside the modal handler survives after the handler
        // has run.
        auto explanation = std::make_shared<QString>();
        onNextModal([=](QWidget* modal) {
            auto* dialog = qobject_cast<PageNumberDialog*>(modal);
            if (!dialog) return;
            typeInto(dialog->startEdit(), start);
            *explanation = dialog->findChildren<QLabel*>().last()->text();
            QTest::keyClick(dialog->startEdit(), accept ? Qt::Key_Return : Qt::Key_Escape);
        });
        // Index 5 counts the separator at index 4, after Title, Suject, Author and Keywords.
        QAction* pageNumber = editor.dialog.macroMenu()->actions().at(5);
        QCOMPARE(pageNumber->text(), QStringLiteral("PageNumber"));
        pageNumber->trigger();
        QCOMPARE(editor.dialog.textEdit()->text(), inserted);
        QCOMPARE(*explanation, "First page number watermark starts from page " + start);
    }

    void anEmptyAddressCountsOnlyWithApplyLink() {
        Editor editor;
        LinksPage* links = editor.dialog.linksPage();
        editor.showTab(3);
        toggleGroup(links->applyLink());
        QVERIFY(links->urlEdit()->isEnabled());
        // Ticking apply link turns on the address edit, and OK then refuses the empty address.
        QCOMPARE(pressOk(&editor.dialog)->text, QStringLiteral("Please enter URL."));
        toggleGroup(links->applyLink());
        QVERIFY(!links->urlEdit()->isEnabled());
        QVERIFY(!pressOk(&editor.dialog)->shown);
        QCOMPARE(editor.dialog.result(), int(QDialog::Accepted));
        // With the link unticked, OK accepts, and the record holds no link, link kind 0 and an
        // empty address.
        QCOMPARE(editor.record().AppLink, 0);
        QCOMPARE(editor.record().LinkSel, 0);
        QCOMPARE(editor.record().LinkWeb, QString());
    }

    void rangeAndLinksAreCheckedAfterTheText() {
        Editor second;
        LinksPage* l = second.dialog.linksPage();
        second.showTab(3);
        toggleGroup(l->applyLink());
        second.showTab(0);
        // OK is pressed from the first tab to show that a refused link switches the dialog to the
        // links tab (3) and focuses the address edit.
        auto noUrl = pressOk(&second.dialog);
        QCOMPARE(noUrl->text, QStringLiteral("Please enter URL."));
        QCOMPARE(second.dialog.tabs()->currentIndex(), 3);
        QTRY_VERIFY(l->urlEdit()->hasFocus());

        // Link kind 2 swaps the address edit for a read-only path filled through Browse, and an
        // empty path is refused with its own message.
        click(l->kindButton(2));
        QVERIFY(!l->urlEdit()->isEnabled());
        QVERIFY(l->browseButton()->isEnabled());
        QCOMPARE(pressOk(&second.dialog)->text, QStringLiteral("Please select a PDF document."));
        QTRY_VERIFY(l->pathEdit()->hasFocus());
        QVERIFY(l->pathEdit()->isReadOnly());

        // Kind 1 needs neither address nor path, so the next refusal comes from the page range.
        click(l->kindButton(1));
        second.showTab(2);
        RangePage* range = second.dialog.rangePage();
        QVERIFY(!range->listEdit()->isEnabled());
        // Choosing a page list turns on its edit. Left empty, it is refused, and the dialog
        // returns to tab 2 with focus in the list.
        click(range->pageListButton());
        QVERIFY(range->listEdit()->isEnabled());
        QTRY_VERIFY(range->listEdit()->hasFocus());
        second.showTab(0);
        auto noPages = pressOk(&second.dialog);
        QCOMPARE(noPages->text, QStringLiteral("Please enter Page No."));
        QCOMPARE(second.dialog.tabs()->currentIndex(), 2);
        QTRY_VERIFY(range->listEdit()->hasFocus());

        // A range left open at its end is refused; "1,3-5" is accepted.
        typeInto(range->listEdit(), "1,3-");
        auto badList = pressOk(&second.dialog);
        QCOMPARE(badList->text, QStringLiteral("Please enter a valid page range."));
        typeInto(range->listEdit(), "1,3-5");
        click(range->parityButton(1));
        QVERIFY(!pressOk(&second.dialog)->shown);
        const STextWM& r = second.record();
        QCOMPARE(r.PageOnSel, 1);
        QCOMPARE(r.PageRGSel, 1);
        QCOMPARE(r.PageNum, QStringLiteral("1,3-5"));
        QCOMPARE(r.AppLink, 1);
        QCOMPARE(r.LinkSel, 1);
    }

    void linkPageIsAnEntryOrATypedNumber() {
        Editor editor;
        editor.showTab(3);
        LinksPage* l = editor.dialog.linksPage();
        toggleGroup(l->applyLink());
        click(l->kindButton(1));
        // Entry 2 of the page list is "Last page". A chosen entry stores its index and leaves
        // LinkPage at 0.
        chooseEntry(l->pageList(), 2);
        QCOMPARE(l->pageList()->currentText(), QStringLiteral("Last page"));
        QCOMPARE(editor.record().LinkPageCBSel, 2);
        QCOMPARE(editor.record().LinkPage, 0);

        // A typed number stores -1 as the entry index and the number itself as the page, here -1,
        // which OK accepts.
        typeInto(l->pageList()->numberEdit(), "-1");
        QCOMPARE(editor.record().LinkPageCBSel, -1);
        QCOMPARE(editor.record().LinkPage, -1);
        QVERIFY(!pressOk(&editor.dialog)->shown);
    }

    void storedLinkPagesShowAsTheyWereChosen() {
        CWatermarkData entry = textEntry();
        // An entry index of -1 makes the list show the stored page number as typed text.
        entry.pText()->LinkPageCBSel = -1;
        entry.pText()->LinkPage = 7;
        Editor typed({}, entry);
        QCOMPARE(typed.dialog.linksPage()->pageList()->currentText(), QStringLiteral("7"));
        // A non-negative entry index shows that entry instead of the number.
        entry.pText()->LinkPageCBSel = 1;
        Editor chosen({}, entry);
        QCOMPARE(chosen.dialog.linksPage()->pageList()->currentText(),
                 QStringLiteral("Previous page"));
    }

    void dateTimeChoicesGiveTheFormats() {
        Editor editor;
        editor.showTab(4);
        TextDateTimePage* page = editor.dialog.dateTimePage();
        // The date pattern list is off until date choice 2 is picked.
        QVERIFY(!page->datePatterns()->isEnabled());
        click(page->dateChoices()->button(2));
        QVERIFY(page->datePatterns()->isEnabled());
        // Each pattern is stored twice: in the display form and in the percent codes that
        // FormatDate holds. The sample shows the codes applied to the current time.
        chooseEntry(page->datePatterns(), 4);  // "yyyy-MM-dd"
        QCOMPARE(editor.record().FormatDate, QStringLiteral("%Y-%m-%d"));
        QCOMPARE(page->dateSample()->text(),
                 replaceDateTimeCodes(QStringLiteral("%Y-%m-%d"), QDateTime::currentDateTime()));
        click(page->timeChoices()->button(1));
        // A typed time pattern is converted as well: "HH:mm" becomes "%H:%M", with TimeFormat -1
        // because it matches no listed entry.
        typeInto(page->timePatterns()->lineEdit(), "HH:mm");
        QCOMPARE(editor.record().FormatTime, QStringLiteral("%H:%M"));

        typeInto(editor.dialog.textEdit(), "%LocalDate% %LocalTime%");
        QVERIFY(!pressOk(&editor.dialog)->shown);
        const STextWM& r = editor.record();
        // On OK the date and time macros in the text are replaced by the chosen codes.
        QCOMPARE(r.Text, QStringLiteral("%Y-%m-%d %H:%M"));
        QCOMPARE(r.UseDate, 2);
        QCOMPARE(r.DateFormat, 4);
        QCOMPARE(r.strDateFormat, QStringLiteral("yyyy-MM-dd"));
        QCOMPARE(r.UseTime, 1);
        QCOMPARE(r.TimeFormat, -1);
        QCOMPARE(r.strTimeFormat, QStringLiteral("HH:mm"));
    }

    void storedDateTimeChoicesAreShown() {
        CWatermarkData entry = textEntry();
        entry.pText()->UseDate = 2;
        // A DateFormat of -1 with a stored pattern shows that pattern as the list's text, and the
        // sample uses the stored codes.
        entry.pText()->DateFormat = -1;
        entry.pText()->strDateFormat = QStringLiteral("d.M.yyyy");
        entry.pText()->FormatDate = QStringLiteral("%#d.%#m.%Y");
        Editor editor({}, entry);
        TextDateTimePage* page = editor.dialog.dateTimePage();
        QCOMPARE(page->datePatterns()->currentText(), QStringLiteral("d.M.yyyy"));
        QCOMPARE(page->dateSample()->text(),
                 replaceDateTimeCodes(QStringLiteral("%#d.%#m.%Y"), QDateTime::currentDateTime()));
    }
};

QTEST_MAIN(TextEditorTest)
#include "text_editor_test.moc"
