/*
 * Drives the shape watermark editor through its widgets and checks what it stores in the shape
 * record. Each test builds a fresh Editor, which shows the dialog active on a new shape or on a
 * prepared entry. The test then clicks, types or picks entries and reads back two things: the
 * state of the widgets, and record(), a copy of the edited entry's shape part taken at the moment
 * of the call. The type list decides which controls are enabled, and the line style list and the
 * weight spin keep each other in step. OK is expected to show no message when the entered values
 * are accepted.
 */
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "ui/controls/colour_swatch.h"
#include "ui/controls/number_spin.h"
#include "ui/controls/picture_list.h"
#include "ui/editors/links_page.h"
#include "ui/editors/placement_section.h"
#include "ui/editors/shape_colours_page.h"
#include "ui/editors/shape_position_page.h"
#include "ui/editors/shape_watermark_editor.h"
#include "ui/editors/size_fit_section.h"
#include "ui/support/new_entry.h"
#include "ui/support/widget_driving.h"

using namespace vellora;
using namespace vellora::ui;
using namespace vellora::test;

namespace {

struct Editor {
    ShapeWatermarkEditor dialog;
    // An empty list and index -1 make the dialog edit a new entry with no parent. Showing it
    // active lets the simulated clicks and keys reach its widgets.
    explicit Editor(const CWatermarkData& entry) : dialog(entry, {}, -1, nullptr) {
        showActive(&dialog);
    }
    Editor() : Editor(newShape()) {}
    static CWatermarkData newShape() { return test::newEntryOfKind(kShapeKind); }
    // Returns a copy, so each call sees the values as they are at that moment rather than a live
    // view.
    SShapeWM record() const { return *dialog.editedEntry().pShape(); }
    ShapeColoursPage* colours() const { return dialog.coloursPage(); }
};

}  // namespace

class ShapeEditorTest : public QObject {
    Q_OBJECT
  private slots:
    void theTypeSwitchesRotationFillAndRadius() {
        Editor editor;  // a new shape is a circle
        ShapeColoursPage* colours = editor.colours();
        ShapePositionPage* position = editor.dialog.positionPage();
        QCOMPARE(editor.dialog.typeList()->currentText(), QStringLiteral("Circle"));
        QVERIFY(!position->rotation()->isEnabled());
        QVERIFY(colours->fillMode()->isEnabled());
        QVERIFY(!colours->radius()->isEnabled());

        // Fill mode 0 is chosen first so the later check can show that switching to Lines turns
        // the control off without resetting the stored value.
        chooseEntry(colours->fillMode(), 0);
        chooseEntry(editor.dialog.typeList(), 0);  // "Lines"
        QVERIFY(position->rotation()->isEnabled());
        QVERIFY(!colours->fillMode()->isEnabled());
        QVERIFY(!colours->fillColour()->pickButton()->isEnabled());
        QCOMPARE(editor.record().Type, 0);
        QCOMPARE(editor.record().FillMode, 0);  // kept while it is switched off

        chooseEntry(editor.dialog.typeList(), 1);  // "Rectangle"
        QVERIFY(colours->radius()->isEnabled());
        QVERIFY(!position->rotation()->isEnabled());
    }

    void styleAndWeightFollowEachOther() {
        Editor editor;
        clickTab(editor.dialog.tabs(), 1);
        ShapeColoursPage* colours = editor.colours();
        // Index 1 of the style list stands for weight 2. The weight edit is read-only, so the
        // weight changes only through its buttons or through the style list.
        QCOMPARE(colours->lineStyle()->currentIndex(), 1);  // weight 2
        QVERIFY(colours->weight()->edit()->isReadOnly());
        QTest::mouseClick(colours->weight()->upButton(), Qt::LeftButton);
        QCOMPARE(colours->weight()->edit()->text(), QStringLiteral("3"));
        // Weight 3 matches no style, so the list shows no entry (-1). The record keeps the last
        // chosen style, 1, beside the new weight.
        QCOMPARE(colours->lineStyle()->currentIndex(), -1);
        QCOMPARE(editor.record().LineWeight, 3);
        QCOMPARE(editor.record().LineStyle, 1);  // no style chosen: the stored one stays

        chooseEntry(colours->lineStyle(), 4);  // 8 px
        QCOMPARE(colours->weight()->edit()->text(), QStringLiteral("8"));
        QCOMPARE(editor.record().LineStyle, 4);
        QCOMPARE(editor.record().LineWeight, 8);

        // From 8, six steps up reach 12, which matches the 12 px style at index 5.
        for (int i = 0; i < 6; ++i) {
            QTest::mouseClick(colours->weight()->upButton(), Qt::LeftButton);
        }
        QCOMPARE(colours->weight()->edit()->text(), QStringLiteral("12"));
        QCOMPARE(colours->lineStyle()->currentIndex(), 5);
        // Twenty steps down from 12 stop at 1, the lowest weight, which the style at index 0
        // matches.
        for (int i = 0; i < 20; ++i) {
            QTest::mouseClick(colours->weight()->downButton(), Qt::LeftButton);
        }
        QCOMPARE(colours->weight()->edit()->text(), QStringLiteral("1"));
        QCOMPARE(colours->lineStyle()->currentIndex(), 0);
    }

    void picturesNameTheirEntries() {
        Editor editor;
        PictureList* dashes = editor.colours()->dashes();
        QCOMPARE(dashes->count(), 5);
        QCOMPARE(editor.colours()->lineStyle()->count(), 6);
        // The entries carry their names only in the accessible text role; the dash pictures have
        // empty item text.
        QCOMPARE(dashes->itemData(3, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("Dash dot"));
        QCOMPARE(editor.colours()->lineStyle()->itemData(5, Qt::AccessibleTextRole).toString(),
                 QStringLiteral("12 px"));
        QVERIFY(dashes->itemText(0).isEmpty());
        // Each picture is drawn differently.
        const QImage solid = dashes->itemIcon(0).pixmap(55, 16).toImage();
        const QImage dashed = dashes->itemIcon(1).pixmap(55, 16).toImage();
        QVERIFY(solid != dashed);
    }

    void okStoresBothPages() {
        Editor editor;
        chooseEntry(editor.dialog.typeList(), 1);
        ShapePositionPage* position = editor.dialog.positionPage();
        // Unticking fit makes the typed width and height count. Unit 2 then shows the width in
        // points: the new shape's 2.38 inch width times 72 is 171.36, shown as 171.
        click(position->size()->fitCheck());  // off: the size counts
        chooseEntry(position->placement()->unitList(), 2);
        QCOMPARE(position->size()->widthSpin()->edit()->text(), QStringLiteral("171"));  // 2.38 in
        typeInto(position->size()->widthSpin()->edit(), "200");
        typeInto(position->size()->heightSpin()->edit(), "100");
        clickTab(editor.dialog.tabs(), 1);
        ShapeColoursPage* colours = editor.colours();
        chooseEntry(colours->dashes(), 2);
        typeInto(colours->radius(), "0.5");
        // The colour dialog is answered in advance with white, which the record holds as 0xFFFFFF.
        answerColourDialog(QColor(255, 255, 255));
        QTest::mouseClick(colours->lineColour()->pickButton(), Qt::LeftButton);
        QVERIFY(!pressOk(&editor.dialog)->shown);
        const SShapeWM r = editor.record();
        QCOMPARE(r.Type, 1);
        QCOMPARE(r.Fit, 0);
        QCOMPARE(r.Units, 2);
        // With points as the unit, Width and PWidth both hold the typed 200.
        QCOMPARE(r.Width, 200.0);
        QCOMPARE(r.PWidth, 200.0);
        QCOMPARE(r.PHeight, 100.0);
        QCOMPARE(r.LineDashed, 2);
        QCOMPARE(r.ArcRadius, 0.5);
        QCOMPARE(r.LineClr, 0xFFFFFF);
    }

    void rotationIsHeldTo360() {
        CWatermarkData line = Editor::newShape();
        // Type 0 is Lines, the type for which rotation is enabled.
        line.pShape()->Type = 0;
        Editor editor(line);
        NumberSpin* rotation = editor.dialog.positionPage()->rotation();
        QVERIFY(rotation->isEnabled());
        // Typing is held within the range: 500 becomes 360.
        typeInto(rotation->edit(), "500");
        QCOMPARE(rotation->edit()->text(), QStringLiteral("360"));
        typeInto(rotation->edit(), "358");
        // From 358, two steps up end at 359, and the record stores the same 359.
        QTest::mouseClick(rotation->upButton(), Qt::LeftButton);
        QTest::mouseClick(rotation->upButton(), Qt::LeftButton);
        QCOMPARE(rotation->edit()->text(), QStringLiteral("359"));
        QCOMPARE(editor.record().Rotation, 359);
    }
};

QTEST_MAIN(ShapeEditorTest)
#include "shape_editor_test.moc"
