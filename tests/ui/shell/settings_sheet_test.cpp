/*
 * Drives a settings sheet through real clicks and key presses and checks what its controls show,
 * which of them are enabled, which entries make OK, Apply or a tab change refuse with a warning,
 * and what the applied signal hands on. Each test builds its own sheet from an SSetting and an
 * ExtendedSettings, shows it and watches applied with a QSignalSpy. The helpers find widgets by
 * their exact text, by accessible name or as standard dialog buttons. A warning is answered by a
 * modal answer set up before the click that raises it, and its record then gives whether it was
 * shown and its text, icon and title.
 */
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include "ui/controls/number_edit.h"
#include "ui/controls/page_range_edit.h"
#include "ui/shell/settings_sheet.h"
#include "ui/support/modal_answers.h"

using namespace vellora;

namespace {

// Searches every descendant of type T for an exact text match. The first match in findChildren
// order wins and nullptr comes back when none matches, so a label must be unique among widgets of
// its type.
template <typename T>
T* named(QWidget* root, const QString& text) {
    for (T* w : root->findChildren<T*>()) {
        if (w->text() == text) return w;
    }
    return nullptr;
}

// The position cells are tool buttons told apart only by their accessible names, such as "Bottom
// right" or "Top centre".
QAbstractButton* positionCell(QWidget* root, const QString& name) {
    for (QToolButton* b : root->findChildren<QToolButton*>()) {
        if (b->accessibleName() == name) return b;
    }
    return nullptr;
}

// Clicks a check box on its box, as a user does (a box may stretch far beyond its text).
void clickBox(QAbstractButton* box) {
    // The point is 8 pixels in from the left edge and halfway down. The tests also use this on
    // radio buttons, such as "Backup to Folder".
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
}

// Takes the first QDialogButtonBox under the sheet, so the sheet is expected to hold just one.
QPushButton* sheetButton(QWidget* sheet, QDialogButtonBox::StandardButton which) {
    return sheet->findChild<QDialogButtonBox*>()->button(which);
}

}  // namespace

// The settings sheet as a user meets it: what the controls show, what they enable, the page-list
// check, Browse..., and what OK and Apply hand on.
class SettingsSheetTest : public QObject {
    Q_OBJECT
  private slots:
    // Traced from the seeded values: position 7 shows "Bottom right" checked, and clicking "Top
    // centre" hands on 6. Range 2 shows "Even Pages", and "Odd Pages" hands on 1. A scale of 12.5
    // is shown as "12.5".
    void showsTheSettingsAndHandsOnWhatWasChanged() {
        SSetting current;
        current.SetGlblPageSc = 1;
        current.SetGlPageSc = 12.5;
        current.SetGlPos = 7;
        current.SetGlRangeRadio = 2;
        current.SetFTPPort = 2121;  // no page shows it: it must come through unchanged
        current.SetMlSubject = QStringLiteral("kept");
        current.SetSaModeRd = 1;  // the start mode and its box come through as they were
        current.SetSaMinimized = 1;
        ui::SettingsSheet sheet(current, ExtendedSettings{});
        QSignalSpy applied(&sheet, &ui::SettingsSheet::applied);
        sheet.show();

        QCOMPARE(sheet.windowTitle(), QStringLiteral("Settings"));
        auto* tabs = sheet.findChild<QTabWidget*>();
        QCOMPARE(tabs->tabText(0), QStringLiteral("General"));
        QCOMPARE(tabs->tabText(1), QStringLiteral("Start-Up"));
        QCOMPARE(sheet.findChild<ui::NumberEdit*>()->text(), QStringLiteral("12.5"));
        QVERIFY(positionCell(&sheet, "Bottom right")->isChecked());
        QVERIFY(named<QRadioButton>(&sheet, "Even Pages")->isChecked());
        // Apply starts disabled because nothing has changed yet. The first change enables it, as
        // the check after the position click shows.
        QVERIFY(!sheetButton(&sheet, QDialogButtonBox::Apply)->isEnabled());
        auto* breakSignatures =
            named<QCheckBox>(&sheet, "Stamp signed documents even when it breaks their signatures");
        QVERIFY(!breakSignatures->isChecked());  // off by default, and says why
        QVERIFY(!breakSignatures->toolTip().isEmpty());

        QTest::mouseClick(positionCell(&sheet, "Top centre"), Qt::LeftButton);
        QVERIFY(sheetButton(&sheet, QDialogButtonBox::Apply)->isEnabled());
        auto* scale = sheet.findChild<ui::NumberEdit*>();
        // Selecting all first makes the typed "80" replace "12.5" rather than add to it, so 80.0
        // is handed on.
        scale->selectAll();
        QTest::keyClicks(scale, "80");
        QTest::mouseClick(named<QRadioButton>(&sheet, "Odd Pages"), Qt::LeftButton);
        clickBox(breakSignatures);
        QTest::mouseClick(sheetButton(&sheet, QDialogButtonBox::Ok), Qt::LeftButton);

        // OK emits applied once, with the SSetting as its first argument and the ExtendedSettings
        // as its second, and then hides the sheet.
        QCOMPARE(applied.size(), 1);
        const SSetting result = applied.first().first().value<SSetting>();
        QCOMPARE(result.SetGlPos, 6);
        QCOMPARE(result.SetGlPageSc, 80.0);
        QCOMPARE(result.SetGlRangeRadio, 1);
        QCOMPARE(result.SetFTPPort, 2121);
        QCOMPARE(result.SetMlSubject, QStringLiteral("kept"));
        QCOMPARE(result.SetSaModeRd, 1);
        QCOMPARE(result.SetSaMinimized, 1);
        QVERIFY(applied.first().at(1).value<ExtendedSettings>().breakSignatures);
        QVERIFY(!sheet.isVisible());
    }

    void pageNoWithABlankListKeepsTheSheetOpen() {
        ui::SettingsSheet sheet(SSetting{}, {});
        QSignalSpy applied(&sheet, &ui::SettingsSheet::applied);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        auto* pageList = sheet.findChild<ui::PageRangeEdit*>();
        // The page list stays disabled until "Page No." is chosen, and choosing it also gives the
        // list the focus, so the key clicks below land in it.
        QVERIFY(!pageList->isEnabled());
        QTest::mouseClick(named<QRadioButton>(&sheet, "Page No."), Qt::LeftButton);
        QVERIFY(pageList->isEnabled());
        QVERIFY(pageList->hasFocus());
        // Three spaces count as a blank list.
        QTest::keyClicks(pageList, "   ");

        // The answer is set up before the click because the warning is modal and the click does
        // not return while it is open.
        auto refusedOk = test::answerNextMessageBox(QMessageBox::Ok);
        QTest::mouseClick(sheetButton(&sheet, QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(refusedOk->shown);
        QCOMPARE(refusedOk->text, QStringLiteral("Please enter Page No."));
        QCOMPARE(refusedOk->icon, QMessageBox::Warning);
        QVERIFY(sheet.isVisible());
        QVERIFY(applied.isEmpty());

        // Nor can the General page be left for the other one.
        auto* tabs = sheet.findChild<QTabWidget*>();
        auto refusedTab = test::answerNextMessageBox(QMessageBox::Ok);
        // Changing the tab from code is refused as well, and the index stays at 0.
        tabs->setCurrentIndex(1);
        QVERIFY(refusedTab->shown);
        QCOMPARE(tabs->currentIndex(), 0);

        auto refusedApply = test::answerNextMessageBox(QMessageBox::Ok);
        QTest::mouseClick(sheetButton(&sheet, QDialogButtonBox::Apply), Qt::LeftButton);
        QVERIFY(refusedApply->shown);
        QVERIFY(applied.isEmpty());

        // The typed text is added after the three spaces, which is why the comparison below trims
        // the value.
        QTest::keyClicks(pageList, "1,3");
        QTest::mouseClick(sheetButton(&sheet, QDialogButtonBox::Apply), Qt::LeftButton);
        QCOMPARE(applied.size(), 1);
        QCOMPARE(applied.first().first().value<SSetting>().SetGlRangeNORadio, 1);
        QCOMPARE(applied.first().first().value<SSetting>().SetGlPageNO.trimmed(),
                 QStringLiteral("1,3"));
        // After a successful Apply the button is disabled again and the sheet stays open, unlike
        // after OK.
        QVERIFY(!sheetButton(&sheet, QDialogButtonBox::Apply)->isEnabled());
        QVERIFY(sheet.isVisible());
    }

    void aPageScaleNotAbove0IsRefusedWhileScalingIsOn() {
        // Both spellings of zero are refused, so the check goes by the value and not by the typed
        // text.
        for (const char* typed : {"0", "0.00"}) {
            SSetting current;
            current.SetGlblPageSc = 1;
            ui::SettingsSheet sheet(current, {});
            QSignalSpy applied(&sheet, &ui::SettingsSheet::applied);
            sheet.show();
            QVERIFY(QTest::qWaitForWindowActive(&sheet));
            auto* scale = sheet.findChild<ui::NumberEdit*>();
            scale->setFocus();
            scale->selectAll();
            QTest::keyClicks(scale, typed);

            auto refused = test::answerNextMessageBox(QMessageBox::Ok);
            QTest::mouseClick(sheetButton(&sheet, QDialogButtonBox::Ok), Qt::LeftButton);
            QVERIFY2(refused->shown, typed);
            QCOMPARE(refused->text, QStringLiteral("Please enter a page scale above 0 %."));
            QCOMPARE(refused->icon, QMessageBox::Warning);
            QVERIFY(sheet.isVisible());
            QVERIFY(applied.isEmpty());
            // The sheet gives the scale the focus when it is active again.
            QCOMPARE(sheet.focusWidget(), scale);

            // Nor is the page left for the other one; a usable scale is taken.
            auto refusedTab = test::answerNextMessageBox(QMessageBox::Ok);
            sheet.findChild<QTabWidget*>()->setCurrentIndex(1);
            QVERIFY(refusedTab->shown);
            QCOMPARE(sheet.findChild<QTabWidget*>()->currentIndex(), 0);
            scale->selectAll();
            // Any value above 0 is taken, so 0.5 passes and is handed on unchanged.
            QTest::keyClicks(scale, "0.5");
            QTest::mouseClick(sheetButton(&sheet, QDialogButtonBox::Ok), Qt::LeftButton);
            QCOMPARE(applied.size(), 1);
            QCOMPARE(applied.first().first().value<SSetting>().SetGlPageSc, 0.5);
        }

        // With scaling off the number does nothing and cannot be mended: it is not refused.
        SSetting off;
        // With scaling off, a scale of 0 is handed on without a warning.
        off.SetGlblPageSc = 0;
        off.SetGlPageSc = 0;
        ui::SettingsSheet sheet(off, {});
        QSignalSpy applied(&sheet, &ui::SettingsSheet::applied);
        sheet.show();
        QTest::mouseClick(sheetButton(&sheet, QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(applied.size(), 1);
    }

    void controlsFollowTheirSwitches() {
        SSetting current;
        current.SetGlblPageSc = 0;
        current.SetGlblBkFile = 0;
        ui::SettingsSheet sheet(current, {});
        sheet.show();
        auto* scale = sheet.findChild<ui::NumberEdit*>();
        auto* browse = named<QPushButton>(&sheet, "Browse...");
        auto* toFolder = named<QRadioButton>(&sheet, "Backup to Folder");
        QVERIFY(!scale->isEnabled());
        // With scaling off, the position cells are disabled along with the scale.
        QVERIFY(!positionCell(&sheet, "Centre")->isEnabled());
        QVERIFY(!toFolder->isEnabled());
        QVERIFY(!browse->isEnabled());

        clickBox(named<QCheckBox>(&sheet, "Page Scale"));
        QVERIFY(scale->isEnabled());
        QVERIFY(positionCell(&sheet, "Centre")->isEnabled());
        clickBox(named<QCheckBox>(&sheet, "Backup original files before adding watermarks"));
        QVERIFY(toFolder->isEnabled());
        // Browse needs both the backup box switched on and the folder choice selected.
        QVERIFY(!browse->isEnabled());  // only for the folder choice
        clickBox(toFolder);
        QVERIFY(browse->isEnabled());
    }

    // Backups to a folder need the folder: with none chosen OK is refused, as a run would fail
    // every document; backups beside the files take no folder.
    void cancellingBrowseEmptiesTheBackupFolderWhichOkThenRefuses() {
        SSetting current;
        current.SetGlblBkFile = 1;
        // In this sheet a value of 1 selects the folder choice and 0 selects the ".BAK" choice, as
        // the handed-on value checked at the end shows.
        current.SetGlBkRadio = 1;
        current.SetGlPagePath = QStringLiteral("/tmp/old backups/");
        ui::SettingsSheet sheet(current, {});
        QSignalSpy applied(&sheet, &ui::SettingsSheet::applied);
        sheet.show();
        QVERIFY(QTest::qWaitForWindowActive(&sheet));
        bool browserShown = false;
        test::onNextModal([&](QWidget* modal) {
            auto* browser = qobject_cast<QFileDialog*>(modal);
            browserShown = browser && browser->windowTitle() == "Select a Directory to Backup";
            // Closing the browser counts as cancelling it. The sheet then empties the saved path,
            // so OK below has no folder to take.
            modal->close();
        });
        auto* browse = named<QPushButton>(&sheet, "Browse...");
        QTest::mouseClick(browse, Qt::LeftButton);
        QVERIFY(browserShown);

        auto refused = test::answerNextMessageBox(QMessageBox::Ok);
        QTest::mouseClick(sheetButton(&sheet, QDialogButtonBox::Ok), Qt::LeftButton);
        QVERIFY(refused->shown);
        QCOMPARE(refused->text,
                 QStringLiteral("Please choose the folder to back up the original files to."));
        QCOMPARE(refused->icon, QMessageBox::Warning);
        QCOMPARE(refused->title, QStringLiteral("Vellora"));
        QVERIFY(sheet.isVisible());
        QVERIFY(applied.isEmpty());
        // After the refusal the focus goes to Browse, the one control that can supply the folder.
        QCOMPARE(sheet.focusWidget(), browse);

        // With the ".BAK" choice the empty path is no longer refused, and the path is handed on
        // empty.
        clickBox(named<QRadioButton>(&sheet, "Append \".BAK\" extension to the backup files"));
        QTest::mouseClick(sheetButton(&sheet, QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(applied.size(), 1);
        QCOMPARE(applied.first().first().value<SSetting>().SetGlBkRadio, 0);
        QCOMPARE(applied.first().first().value<SSetting>().SetGlPagePath, QString());
    }

    // Cancel hides the sheet without emitting applied, even after a control has changed.
    void cancelHandsOnNothing() {
        ui::SettingsSheet sheet(SSetting{}, {});
        QSignalSpy applied(&sheet, &ui::SettingsSheet::applied);
        sheet.show();
        clickBox(named<QCheckBox>(&sheet, "Page Scale"));
        QTest::mouseClick(sheetButton(&sheet, QDialogButtonBox::Cancel), Qt::LeftButton);
        QVERIFY(applied.isEmpty());
        QVERIFY(!sheet.isVisible());
    }
};

// The generated main creates the application object that these widget tests need, then runs every
// private slot in order.
QTEST_MAIN(SettingsSheetTest)
#include "settings_sheet_test.moc"
