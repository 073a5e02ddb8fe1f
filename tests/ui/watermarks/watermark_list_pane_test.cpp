/*
 * Drives WatermarkListPane as a user would, on a library of six watermarks written by
 * test::LibraryFolder, and checks the rows, "RunVar.ini", the run flags and the preview refresh
 * requests. Each test builds a Pane that holds the folder, a WatermarkLibrary over it, an empty
 * document list, the flags, the preview service and the pane, and shows that pane as the active
 * window. Writes through the library can finish later, so any check of the file first calls
 * waitForWrites or polls with waitUntil. Modal dialogs are answered by handlers that are set
 * before the action that opens them.
 */
#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeView>

#include "documents/pdf_documents_data.h"
#include "model/ini_file.h"
#include "model/watermark_list_store.h"
#include "preview/preview_service.h"
#include "ui/common/run_flags.h"
#include "ui/editors/watermark_editor.h"
#include "ui/support/command_driving.h"
#include "ui/support/modal_answers.h"
#include "ui/support/widget_driving.h"
#include "ui/watermarks/document_preview_control.h"
#include "ui/watermarks/watermark_list_model.h"
#include "ui/watermarks/watermark_list_pane.h"

#include "ui/watermarks/library_folder.h"

#include <sys/stat.h>

using namespace vellora;
using namespace vellora::ui;

namespace {

// Logo (ticked), Stamp, Date (ticked), Picture, Page, Line (ticked).
const QList<test::LibraryEntry> kLibrary = {
    {kTextKind, "Logo", true},      {kTextKind, "Stamp", false}, {kDateTimeKind, "Date", true},
    {kImageKind, "Picture", false}, {kPdfKind, "Page", false},   {kShapeKind, "Line", true},
};

}  // namespace

class WatermarkListPaneTest : public QObject {
    Q_OBJECT

    struct Pane {
        // Members are built in declaration order, so the folder exists before WatermarkLibrary
        // reads it and the pane is built last; they are destroyed in reverse, so the environment
        // variables go back only after the pane is gone.
        test::LibraryFolder library{kLibrary};
        WatermarkLibrary watermarks{library.folder(), library.settings()};
        // A reference into the library, so it sees every change the pane makes without a reload.
        const CWatermarkList& list = watermarks.list();
        CPDFDocmentsList documents;
        RunFlags flags;
        PreviewService previews;
        WatermarkListPane pane{watermarks, documents, flags, previews};
        Pane() {
            pane.resize(1000, 600);
            pane.show();
            // Keys go to the active window only.
            if (!QTest::qWaitForWindowActive(&pane))
                qFatal("the pane's window never became active");
        }
        // This is whichever view the current style shows, so click and visualRect work in the
        // thumbnail style and in the list style.
        QAbstractItemView* view() const { return pane.currentView(); }
        QModelIndex index(int row) const { return pane.model()->index(row, 0); }
        // Always read from the list view's selection model; the rows are sorted so that
        // comparisons do not depend on the order in which rows were selected.
        QList<int> selected() const {
            QList<int> rows;
            for (const QModelIndex& i : pane.listView()->selectionModel()->selectedRows())
                rows << i.row();
            std::sort(rows.begin(), rows.end());
            return rows;
        }
        QStringList names() const {
            QStringList n;
            // The names in their current in-memory order, which moves and deletes change.
            for (const CWatermarkData& e : list) n << e.WMName;
            return n;
        }
        // Clicks the centre of the row's visual rect, in the viewport's coordinates.
        void click(int row, Qt::KeyboardModifiers modifiers = {}) const {
            const QRect rect = view()->visualRect(index(row));
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, modifiers, rect.center());
        }
        // Clicks the row's tick box where the view draws it.
        void clickTick(int row) const {
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, {},
                              pane.tickBoxRect(row).center());
        }
        // Triggers the same action that the view style menu holds.
        void useListStyle() { pane.actions().viewList->trigger(); }
        // The names in "RunVar.ini" as a fresh start would load them, once written.
        QStringList storedNames() {
            // Waits for pending writes, then reloads the file; a "+" marks a ticked entry, so a
            // ticked Logo reads "Logo+".
            watermarks.waitForWrites();
            CWatermarkList stored;
            LoadWatermarks(stored, library.runVariables());
            QStringList n;
            for (const CWatermarkData& e : stored) n << e.WMName + (e.WMOnCheck ? "+" : "");
            return n;
        }
    };

    // The next editor is closed with OK as it opened; returns its title once it has shown.
    static std::shared_ptr<QString> okNextEditor() {
        // Shared so that the handler, which runs later when the editor opens, and the caller see
        // one string; it stays empty if no editor showed.
        auto title = std::make_shared<QString>();
        test::onNextModal([title](QWidget* modal) {
            auto* editor = qobject_cast<WatermarkEditor*>(modal);
            // Any other modal is left alone.
            if (!editor) return;
            *title = editor->windowTitle();
            test::pressOk(editor);
        });
        return title;
    }

    // Waits until the entry's thumbnail has been made and shown.
    static bool thumbnailShown(const Pane& p, int row) {
        // All three must hold: a thumbnail index is assigned, the file exists, and the pane's
        // thumbnail picture at that index is 90 x 127.
        return test::waitUntil([&] {
            return p.list[row].ThumbIndex >= 0 && QFile::exists(p.list[row].WMThumPath) &&
                   p.pane.thumbnails().picture(p.list[row].ThumbIndex).size() == QSize(90, 127);
        });
    }

  private slots:
    // The library from "RunVar.ini": rows "Kind - Name", the kind word, ticks, thumbnails.
    void loadsTheLibraryWithItsTicksAndThumbnails() {
        Pane p;
        // All six entries of kLibrary.
        QCOMPARE(p.list.size(), 6);
        // Row text is the kind word, " - ", then the name; the date kind reads "Dynamic".
        QCOMPARE(p.index(0).data().toString(), QStringLiteral("Text - Logo"));
        QCOMPARE(p.index(2).data().toString(), QStringLiteral("Dynamic - Date"));
        // Column 1 holds only the kind word; row 4 is Page, the PDF kind.
        QCOMPARE(p.pane.model()->index(4, 1).data().toString(), QStringLiteral("PDF"));
        QCOMPARE(p.index(0).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));
        QCOMPARE(p.index(1).data(Qt::CheckStateRole).toInt(), int(Qt::Unchecked));
        // Logo, Date and Line are ticked: 3.
        QCOMPARE(p.pane.checkedText(), QStringLiteral("3 Watermark(s) Checked"));
        QVERIFY(p.flags.hasCheckedWatermark());
        // A watermark is ticked but there are no documents, so nothing can run.
        QVERIFY(!p.flags.canRun());

        // "Thumbnail" first: the pictures at 90 x 127 on a grid of 120 x 177.
        QVERIFY(p.pane.isThumbnailStyle());
        QCOMPARE(p.pane.thumbnailView()->iconSize(), QSize(90, 127));
        QCOMPARE(p.pane.thumbnailView()->gridSize(), QSize(120, 177));
        // Read on the worker once the row shows.
        QTRY_COMPARE(p.index(3).data(Qt::DecorationRole).typeId(), QMetaType::QPixmap);
        const QPixmap thumbnail = p.index(3).data(Qt::DecorationRole).value<QPixmap>();
        QCOMPARE(thumbnail.size(), QSize(90, 127));
        // Pixel (45, 60) lies near the middle of the 90 x 127 picture and has the colour
        // LibraryFolder filled every stored bitmap with, so the thumbnail is the stored file,
        // scaled.
        QCOMPARE(thumbnail.toImage().pixelColor(45, 60), QColor(0xDC, 0xE8, 0xF5));

        p.useListStyle();
        QCOMPARE(p.pane.model()->headerData(0, Qt::Horizontal).toString(),
                 QStringLiteral("Watermark Name"));
        QCOMPARE(p.pane.model()->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Style"));
        // The list style's column widths: 300 for the name, 100 for the kind.
        QCOMPARE(p.pane.listView()->columnWidth(0), 300);
        QCOMPARE(p.pane.listView()->columnWidth(1), 100);
    }

    // A thumbnail file that went missing, or that is no file at all (a FIFO no one writes to),
    // is made again when the list is loaded; the window never waits for it.
    void missingThumbnailIsMadeAgainOnLoad_data() {
        QTest::addColumn<bool>("fifo");
        QTest::newRow("missing") << false;
        QTest::newRow("FIFO") << true;
    }
    void missingThumbnailIsMadeAgainOnLoad() {
        QFETCH(bool, fifo);
        test::LibraryFolder library(kLibrary);
        CWatermarkList stored;
        LoadWatermarks(stored, library.runVariables());
        // Row 1 is Stamp; its file goes before WatermarkLibrary is built, so the load finds it
        // missing.
        QVERIFY(QFile::remove(stored[1].WMThumPath));
        // mkfifo returns 0 on success; the path then holds a FIFO, for which QFileInfo::isFile is
        // false.
        if (fifo) QCOMPARE(mkfifo(QFile::encodeName(stored[1].WMThumPath).constData(), 0600), 0);
        WatermarkLibrary watermarks(library.folder(), library.settings());
        const CWatermarkList& list = watermarks.list();
        CPDFDocmentsList documents;
        RunFlags flags;
        PreviewService previews;
        WatermarkListPane pane(watermarks, documents, flags, previews);
        pane.show();
        // The size is checked first, so list[1] is never read before the list has loaded; the wait
        // ends only once a regular file stands at list[1]'s path.
        QVERIFY(test::waitUntil(
            [&] { return list.size() == 6 && QFileInfo(list[1].WMThumPath).isFile(); }));
        QVERIFY(test::waitUntil([&] { return list[1].ThumbIndex >= 0; }));
        QCOMPARE(list[0].WMThumPath, stored[0].WMThumPath);  // the others are kept as they were
        watermarks.waitForWrites();
        // Section "WatermarkList1" holds row 1, so the file carries the new thumbnail path.
        QCOMPARE(IniFile(library.runVariables())
                     .readString(QStringLiteral("WatermarkList1"), QStringLiteral("WMThumPath")),
                 list[1].WMThumPath);
    }

    // A tick writes "WMOnCheck" of its section and nothing else; the row is selected and the
    // preview built again. Unticking deselects it.
    void tickingWritesOnlyTheMark() {
        Pane p;
        p.useListStyle();
        // The whole file before the tick, to prove that the tick changes one byte.
        const QByteArray before = p.library.runVariablesBytes();
        QSignalSpy preview(&p.pane, &WatermarkListPane::previewRefreshRequested);
        // Row 1 is Stamp, unticked until now.
        p.clickTick(1);
        p.watermarks.waitForWrites();
        QCOMPARE(p.list[1].WMOnCheck, 1);
        QCOMPARE(p.selected(), QList<int>{1});
        QCOMPARE(preview.size(), 1);
        // Three ticked before, plus Stamp: 4.
        QCOMPARE(p.pane.checkedText(), QStringLiteral("4 Watermark(s) Checked"));
        QCOMPARE(p.pane.selectedText(), QStringLiteral("Text - Stamp"));

        QByteArray expected = before;
        const QByteArray section = "[WatermarkList1]";
        // Takes the first "WMOnCheck=0" after the "[WatermarkList1]" header, so a mark in an
        // earlier section cannot match.
        const qsizetype mark = expected.indexOf("WMOnCheck=0", expected.indexOf(section));
        // Greater than 0 also rules out -1, which indexOf returns when nothing is found.
        QVERIFY(mark > 0);
        // strlen("WMOnCheck=") is 10, so the byte at mark + 10 is the digit; any change to another
        // byte or to the key order fails the comparison below.
        expected[mark + qsizetype(strlen("WMOnCheck="))] = '1';
        QCOMPARE(p.library.runVariablesBytes(), expected);

        p.clickTick(1);
        p.watermarks.waitForWrites();
        QCOMPARE(p.list[1].WMOnCheck, 0);
        QVERIFY(p.selected().isEmpty());
        // Unticking restores the exact original bytes.
        QCOMPARE(p.library.runVariablesBytes(), before);
        QCOMPARE(preview.size(), 2);
    }

    void tickingWithoutRunVariablesRebuildsTheWholeFile() {
        Pane p;
        // The file is removed under the running library, so the tick below has no file to patch.
        QVERIFY(QFile::remove(p.library.runVariables()));
        // Row 3, Picture, is selected directly rather than by a click.
        p.pane.listView()->selectionModel()->select(
            p.index(3), QItemSelectionModel::Select | QItemSelectionModel::Rows);
        p.pane.actions().contextCheck->trigger();
        // Picture is now ticked and every section is written back, with the other ticks as they
        // were.
        QCOMPARE(p.storedNames(),
                 (QStringList{"Logo+", "Stamp", "Date+", "Picture+", "Page", "Line+"}));
        // The "Setting" section is written again too, from the settings LibraryFolder passed in.
        QVERIFY(IniFile(p.library.runVariables()).hasSection(QStringLiteral("Setting")));
    }

    void checkAllAndUncheckAllSaveEveryChangedMarkAndRefreshOnce() {
        Pane p;
        QSignalSpy preview(&p.pane, &WatermarkListPane::previewRefreshRequested);
        // Six marks change, yet the count at 385 is one refresh for all of them.
        p.pane.actions().checkAll->trigger();
        QCOMPARE(p.pane.checkedCount(), 6);
        QCOMPARE(p.storedNames(),
                 (QStringList{"Logo+", "Stamp+", "Date+", "Picture+", "Page+", "Line+"}));
        QCOMPARE(preview.size(), 1);
        // Export needs at least one ticked watermark, as the check after uncheckAll shows.
        QVERIFY(p.pane.actions().exportList->isEnabled());
        p.pane.actions().uncheckAll->trigger();
        QCOMPARE(p.pane.checkedText(), QStringLiteral("No Watermark(s) Checked"));
        QCOMPARE(p.storedNames(),
                 (QStringList{"Logo", "Stamp", "Date", "Picture", "Page", "Line"}));
        QVERIFY(!p.flags.hasCheckedWatermark());
        QVERIFY(!p.pane.actions().exportList->isEnabled());
        QCOMPARE(preview.size(), 2);
        // A second uncheckAll changes no mark.
        p.pane.actions().uncheckAll->trigger();  // nothing changes: no new picture
        QCOMPARE(preview.size(), 2);
    }

    // Moving is for the list style only, not beyond either end; the file follows, and the
    // preview only when the drawing order of two ticked watermarks changed.
    void movingSwapsNeighboursInTheListStyleOnly() {
        Pane p;
        // Row 0 is selected while the thumbnail style still shows.
        p.click(0);
        // Both moves are disabled in the thumbnail style, even with a row selected.
        QVERIFY(!p.pane.actions().moveUp->isEnabled());
        QVERIFY(!p.pane.actions().moveDown->isEnabled());
        p.useListStyle();
        // Row 0 is the top, so only moving down is enabled.
        QVERIFY(!p.pane.actions().moveUp->isEnabled());
        QVERIFY(p.pane.actions().moveDown->isEnabled());

        QSignalSpy preview(&p.pane, &WatermarkListPane::previewRefreshRequested);
        QToolBar* tools = p.pane.toolBar();
        // Logo and Stamp swap, but Stamp is unticked, so the ticked ones keep their drawing order
        // and no refresh comes.
        test::clickToolBarButton(tools, p.pane.actions().moveDown);  // Logo (ticked) below Stamp
        QCOMPARE(p.names(), (QStringList{"Stamp", "Logo", "Date", "Picture", "Page", "Line"}));
        QCOMPARE(p.selected(), QList<int>{1});
        // The ticks travel with their entries.
        QCOMPARE(p.storedNames(),
                 (QStringList{"Stamp", "Logo+", "Date+", "Picture", "Page", "Line+"}));
        QCOMPARE(preview.size(), 0);
        // Logo and Date are both ticked, so swapping them changes the drawing order and asks for a
        // refresh.
        test::clickToolBarButton(tools, p.pane.actions().moveDown);  // below Date: both ticked
        QCOMPARE(p.names(), (QStringList{"Stamp", "Date", "Logo", "Picture", "Page", "Line"}));
        QCOMPARE(preview.size(), 1);
        QCOMPARE(p.index(2).data(Qt::CheckStateRole).toInt(), int(Qt::Checked));

        test::clickToolBarButton(tools, p.pane.actions().moveUp);
        QCOMPARE(p.names(), (QStringList{"Stamp", "Logo", "Date", "Picture", "Page", "Line"}));
        QCOMPARE(preview.size(), 2);

        p.click(5);
        QVERIFY(!p.pane.actions().moveDown->isEnabled());
        // Called directly although its action is disabled; on the last row it must change nothing.
        p.pane.moveDown();
        QCOMPARE(p.names().last(), QStringLiteral("Line"));
        // Back to the thumbnail style through the tool bar menu; moveUp is disabled again though
        // row 5 is selected.
        test::clickToolBarMenuEntry(tools, p.pane.actions().viewStyleMenu,
                                    p.pane.actions().viewThumbnail);
        QVERIFY(p.pane.isThumbnailStyle());
        QVERIFY(!p.pane.actions().moveUp->isEnabled());
    }

    // Delete asks; the ticked ones lower the count; thumbnails go from the images folder only.
    void deletingAsksAndTakesTheThumbnailsAlong() {
        Pane p;
        p.useListStyle();
        // A thumbnail path from elsewhere (an imported list) is data: never deleted.
        const QString outside = p.library.path(QStringLiteral("outside.bmp"));
        // The copy lies in the folder's temporary directory, outside the images folder.
        QVERIFY(QFile::copy(p.list[0].WMThumPath, outside));
        CWatermarkData logo = p.list[0];
        logo.WMThumPath = outside;
        // Logo is put back with the outside path before the rows are selected.
        p.watermarks.replace(0, std::move(logo));
        const QString stampThumbnail = p.list[1].WMThumPath;
        // Logo, Stamp and Date are selected with Control held.
        p.click(0);
        p.click(1, Qt::ControlModifier);
        p.click(2, Qt::ControlModifier);

        // No keeps all six entries.
        auto no = test::answerNextMessageBox(QMessageBox::No);
        QTest::keyClick(p.view(), Qt::Key_Delete);
        QCOMPARE(no->text, QStringLiteral("Are you sure you want to delete the watermark(s)?"));
        QCOMPARE(p.list.size(), 6);

        QSignalSpy preview(&p.pane, &WatermarkListPane::previewRefreshRequested);
        auto yes = test::answerNextMessageBox(QMessageBox::Yes);
        // The message box was the active window; the pane is made active again so the second
        // Delete key reaches it.
        p.pane.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&p.pane));
        QTest::keyClick(p.view(), Qt::Key_Delete);
        QVERIFY(yes->shown);
        QCOMPARE(p.names(), (QStringList{"Picture", "Page", "Line"}));
        // Of the ticked Logo, Date and Line, only Line is left: 1.
        QCOMPARE(p.pane.checkedText(), QStringLiteral("1 Watermark(s) Checked"));
        QCOMPARE(p.pane.selectedText(), QString());
        QVERIFY(!p.pane.actions().edit->isEnabled());
        // Ticked watermarks were removed, so one refresh follows.
        QCOMPARE(preview.size(), 1);
        QCOMPARE(p.storedNames(), (QStringList{"Picture", "Page", "Line+"}));
        QVERIFY(QFile::exists(outside));
        // Stamp's thumbnail was in the images folder, so it was deleted.
        QVERIFY(!QFile::exists(stampThumbnail));

        // The last ticked one: nothing is checked any more.
        p.click(2);
        test::answerNextMessageBox(QMessageBox::Yes);
        p.pane.actions().remove->trigger();
        QCOMPARE(p.pane.checkedText(), QStringLiteral("No Watermark(s) Checked"));
        QVERIFY(!p.flags.hasCheckedWatermark());
    }

    // New watermarks come at the end, unticked and selected; copies are named after the
    // original, and "RunVar.ini" gets them at once.
    void createdAndCopiedWatermarksComeAtTheEnd() {
        Pane p;
        p.click(0);
        // Set before the trigger, because the editor is modal and the trigger returns only once it
        // closes.
        okNextEditor();
        p.pane.actions().copy->trigger();
        p.click(0);
        okNextEditor();
        p.pane.actions().copy->trigger();
        // Rows 6 and 7 follow the six; a second copy of the same original becomes "Copy(2) of
        // Logo".
        QCOMPARE(p.names().mid(6), (QStringList{"Copy of Logo", "Copy(2) of Logo"}));
        QCOMPARE(p.list[7].WMOnCheck, 0);
        // The text payload's name follows the entry's name.
        QCOMPARE(p.list[7].pText()->Name, QStringLiteral("Copy(2) of Logo"));
        QCOMPARE(p.selected(), QList<int>{7});
        // A text watermark's thumbnail is made on the worker and written to "RunVar.ini" too.
        QVERIFY(thumbnailShown(p, 7));
        const QString images = QFileInfo(p.library.folder().imagesFolder()).absoluteFilePath();
        QCOMPARE(QFileInfo(p.list[7].WMThumPath).absolutePath(), images);
        QVERIFY(test::waitUntil([&] {
            // Polled, since the path reaches the file only after the worker has made the
            // thumbnail.
            return IniFile(p.library.runVariables())
                       .readString(QStringLiteral("WatermarkList7"),
                                   QStringLiteral("WMThumPath")) == p.list[7].WMThumPath;
        }));

        auto title = okNextEditor();
        // The create menu's entries are indexed by kind.
        test::clickToolBarMenuEntry(p.pane.toolBar(), p.pane.actions().createMenu,
                                    p.pane.actions().newWatermark[kShapeKind]);
        // A title proves that an editor showed and was closed with OK.
        QVERIFY(!title->isEmpty());
        QCOMPARE(p.list.size(), 9);
        QCOMPARE(p.list.last().WMType(), int(kShapeKind));
        QCOMPARE(p.list.last().WMOnCheck, 0);
        QCOMPARE(p.selected(), QList<int>{8});
        QCOMPARE(p.pane.selectedText(), QStringLiteral("Shape - ") + p.list.last().WMName);
        QVERIFY(thumbnailShown(p, 8));
        QCOMPARE(QFileInfo(p.list[8].WMThumPath).absolutePath(), images);
        // HOME points at LibraryFolder's empty folder, so any write to the standard data folder
        // would show up there.
        QVERIFY(p.library.homeIsEmpty());  // the standard data folder is not the pane's
        QCOMPARE(p.storedNames().mid(6),
                 (QStringList{"Copy of Logo", "Copy(2) of Logo", p.list.last().WMName}));

        // Cancel changes nothing.
        test::onNextModal([](QWidget* modal) { QTest::keyClick(modal, Qt::Key_Escape); });
        // The Escape handler cancels the editor, and the count stays at 9.
        p.pane.actions().newWatermark[kTextKind]->trigger();
        QCOMPARE(p.list.size(), 9);
    }

    // A double click edits its row, one on the tick box only ticks; an edited ticked entry
    // changes the preview.
    void doubleClickEditsExceptOnTheTickBox() {
        Pane p;
        QVERIFY(thumbnailShown(p, 2));  // pictures are read for the thumbnail view
        p.useListStyle();
        // Kept to check that the edit gives row 2, Date, a new thumbnail file.
        const QString oldThumbnail = p.list[2].WMThumPath;
        QSignalSpy preview(&p.pane, &WatermarkListPane::previewRefreshRequested);
        auto title = okNextEditor();
        const QRect row = p.view()->visualRect(p.index(2));
        // A click and then a double click at the centre of row 2, away from its tick box.
        QTest::mouseClick(p.view()->viewport(), Qt::LeftButton, {}, row.center());
        QTest::mouseDClick(p.view()->viewport(), Qt::LeftButton, {}, row.center());
        QVERIFY(!title->isEmpty());
        QCOMPARE(preview.size(), 1);  // Date is ticked
        // A new thumbnail for the edited entry; the old file is gone.
        QVERIFY(test::waitUntil([&] { return p.list[2].WMThumPath != oldThumbnail; }));
        QVERIFY(thumbnailShown(p, 2));
        // The old thumbnail file is removed once a new one replaces it.
        QVERIFY(!QFile::exists(oldThumbnail));

        // An editor runs its own event loop inside the double click: one that opened is closed
        // and counted before the click returns, so the count is final once it has.
        bool editorOpened = false;
        // Polls every 5 ms for any modal widget; an editor would run a nested event loop, inside
        // which this timer still fires.
        QTimer closer;
        closer.setInterval(5);
        connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                editorOpened = true;
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        closer.start();
        // The single click ticks Stamp first, and the double click then lands on the same box.
        p.clickTick(1);
        QTest::mouseDClick(p.view()->viewport(), Qt::LeftButton, {},
                           p.pane.tickBoxRect(1).center());
        closer.stop();
        QVERIFY(!editorOpened);
    }

    // The preview shows the ticked watermarks: a picture comes from the service, and another
    // one when a tick changes.
    void previewShowsThePictureOfTheTickedWatermarks() {
        Pane p;
        // The picture comes from the preview service asynchronously, so it is polled for.
        QVERIFY(test::waitUntil([&] { return !p.pane.previewControl()->picture().isNull(); }));
        const QImage withThree = p.pane.previewControl()->picture();
        // The picture with three ticked watermarks is no smaller than 286 x 408.
        QVERIFY(withThree.width() >= 286 && withThree.height() >= 408);
        p.pane.uncheckAll();
        QVERIFY(test::waitUntil([&] { return p.pane.previewControl()->picture() != withThree; }));
        const QImage blank = p.pane.previewControl()->picture();
        // With nothing ticked, the page centre is white.
        QCOMPARE(blank.pixelColor(blank.rect().center()), QColor(Qt::white));
    }

    void contextMenuNeedsASelectedRow() {
        Pane p;
        QMenu* menu = p.pane.contextMenu();
        // Below the rows: nothing is selected.
        test::rightClick(p.view()->viewport(), QPoint(10, p.view()->viewport()->height() - 10));
        // Polled, since the menu pops up after the right click returns.
        QVERIFY(test::waitUntil([&] { return menu->isVisible(); }));
        QStringList texts;
        for (QAction* action : menu->actions()) {
            texts << action->text();
            // With nothing selected, every entry is disabled.
            QVERIFY(!action->isEnabled());
        }
        menu->hide();
        QCOMPARE(texts,
                 (QStringList{"Check Watermark", "Edit", "Copy Selected Watermark", "Delete"}));
        // On a row: it is selected and every entry works on it.
        test::rightClick(p.view()->viewport(), p.view()->visualRect(p.index(3)).center());
        QVERIFY(test::waitUntil([&] { return menu->isVisible(); }));
        // The right click selects row 3, Picture.
        QCOMPARE(p.selected(), QList<int>{3});
        for (QAction* action : menu->actions()) QVERIFY(action->isEnabled());
        // Picture was unticked, so "Check Watermark" ticks it and the file follows.
        QVERIFY(test::clickMenuEntry(menu, p.pane.actions().contextCheck));
        QCOMPARE(p.list[3].WMOnCheck, 1);
        QCOMPARE(p.storedNames().at(3), QStringLiteral("Picture+"));
    }

    // Export writes the ticked ones; import appends them with names made unique, deselects
    // every row and writes "RunVar.ini" from the first new entry on.
    void exportAndImportTheTickedWatermarks() {
        Pane p;
        // Given without an extension; the dialog adds ".wlis", as the file read at 615 shows.
        const QString exported = p.library.path(QStringLiteral("mine"));
        QString proposed;
        test::onNextModal([&](QWidget* modal) {
            // The name field is read before selectFile changes it, so it holds the proposed name.
            proposed = modal->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))->text();
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            dialog->selectFile(exported);
            QTest::mouseClick(
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Save),
                Qt::LeftButton);
        });
        test::clickToolBarButton(p.pane.toolBar(), p.pane.actions().exportList);
        QCOMPARE(proposed, QStringLiteral("New Watermark List.wlis"));
        IniFile file(exported + QStringLiteral(".wlis"));
        // FileCount counts the three ticked watermarks.
        QCOMPARE(file.readInt(QStringLiteral("Main"), QStringLiteral("FileCount"), -1), 3);

        // A row is selected before the import, to show that the import clears the selection.
        p.click(0);
        QSignalSpy preview(&p.pane, &WatermarkListPane::previewRefreshRequested);
        test::answerFileDialog(exported + QStringLiteral(".wlis"));
        test::clickToolBarButton(p.pane.toolBar(), p.pane.actions().importList);
        // Logo, Date and Line already exist, so each imported copy gets "(1)".
        QCOMPARE(p.names().mid(6), (QStringList{"Logo(1)", "Date(1)", "Line(1)"}));
        // Imported entries keep their ticks: 3 + 3 = 6.
        QCOMPARE(p.pane.checkedCount(), 6);
        QVERIFY(p.selected().isEmpty());
        QCOMPARE(preview.size(), 1);
        QCOMPARE(p.storedNames().mid(6), (QStringList{"Logo(1)+", "Date(1)+", "Line(1)+"}));

        // A file that is no watermark list is refused with a message; nothing changes.
        std::shared_ptr<test::ShownMessage> refused;
        // A thumbnail bitmap, which has no "[Main]" section.
        const QString picture = p.list[0].WMThumPath;
        test::onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            dialog->selectFile(picture);
            // Registered inside the dialog handler, so it answers the message box that shows after
            // the dialog closes.
            refused = test::answerNextMessageBox(QMessageBox::Ok);
            QTest::mouseClick(
                dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Open),
                Qt::LeftButton);
        });
        p.pane.importList();
        QVERIFY(refused && refused->shown);
        QCOMPARE(refused->icon, QMessageBox::Warning);
        QCOMPARE(refused->text,
                 QStringLiteral("The watermark list could not be imported: %1 is not "
                                "a watermark list file (it has no [Main] section).")
                     .arg(picture));
        // The refused import leaves the nine entries as they were.
        QCOMPARE(p.list.size(), 9);
    }

    void runFlagsFollowTheTicksAndTheDocuments() {
        Pane p;
        // Set directly; the document list stays empty.
        p.flags.setHasDocuments(true);
        QVERIFY(p.flags.canRun());
        p.pane.uncheckAll();
        QVERIFY(!p.flags.canRun());
        // Ticking Logo again is enough for a run.
        p.clickTick(0);
        QVERIFY(p.flags.canRun());
    }

    void everyToolBarButtonHasAName() {
        Pane p;
        QStringList names;
        for (QAction* action : p.pane.toolBar()->actions()) {
            if (action->isSeparator()) continue;
            // The accessible names of the tool bar's widgets in order, with separators skipped.
            names << p.pane.toolBar()->widgetForAction(action)->accessibleName();
        }
        QCOMPARE(names,
                 (QStringList{"Create watermark...", "Edit selected watermark",
                              "Delete selected watermarks", "Move down", "Move up",
                              "Import checked watermark list", "Export checked watermark list",
                              "View style...", "Check all watermarks", "Uncheck all watermarks"}));
        QStringList create;
        // The entries of the create menu, in order, with separators skipped.
        for (QAction* action : p.pane.actions().createMenu->menu()->actions()) {
            if (!action->isSeparator()) create << action->text();
        }
        QCOMPARE(create, (QStringList{"New Text Watermark", "New Dynamic DateTime Watermark",
                                      "New Image Watermark", "New PDF Watermark",
                                      "New Shape Watermark", "Copy Selected Watermark"}));
    }
};

QTEST_MAIN(WatermarkListPaneTest)
#include "watermark_list_pane_test.moc"
