/*
 * Tests DocumentListPane as a user drives it. The areas covered are adding files through the file
 * dialog and the columns shown, unlocking, removing and the selection that follows, focus,
 * clearing, header sorting, refreshing after the list is replaced, selection shortcuts,
 * context-menu enabling, drag and drop, the empty-list panel with its demo, opening through the
 * desktop, and command texts. Each test builds its own Pane fixture, made of a document list, run
 * flags and a pane that is shown and made active. Modal dialogs and message boxes are answered by
 * handlers queued before the action that opens them. OpenedUrls intercepts the file URLs the pane
 * hands to the desktop.
 */
#include <QAction>
#include <QApplication>
#include <QDesktopServices>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QUrl>

#include "documents/pdf_documents_data.h"
#include "ui/common/run_flags.h"
#include "ui/documents/document_list_model.h"
#include "ui/documents/document_list_pane.h"
#include "ui/documents/document_list_view.h"
#include "ui/documents/empty_list_panel.h"
#include "ui/documents/password_dialog.h"
#include "ui/support/command_driving.h"
#include "ui/support/modal_answers.h"

#include "ui/documents/document_files.h"

using namespace vellora;
using namespace vellora::ui;

// Catches what the pane hands to the desktop to open, instead of starting a viewer.
class OpenedUrls : public QObject {
    Q_OBJECT
  public:
    // Registers this object for the "file" scheme, so QDesktopServices::openUrl calls the open
    // slot by name instead of starting a viewer.
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    // Unregisters on destruction so that later opens do not reach a deleted object.
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }
    // Paths in the order they were opened.
    QStringList paths;
  public slots:
    void open(const QUrl& url) { paths << url.toLocalFile(); }
};

class DocumentListPaneTest : public QObject {
    Q_OBJECT

    struct Pane {
        // Declared before pane, so these are constructed first and outlive the pane, which
        // receives references to them.
        DocumentList documents;
        RunFlags flags;
        DocumentListPane pane{documents, flags};
        Pane() {
            // Wide enough for the six columns, whose widths sum to 865 pixels.
            pane.resize(1000, 400);
            pane.show();
            // Keys go to the active window only.
            if (!QTest::qWaitForWindowActive(&pane))
                qFatal("the pane's window never became active");
        }
        DocumentListView* view() const { return pane.listView(); }
        QString cell(int row, int column) const {
            // Reads the display text of the cell.
            return pane.model()->index(row, column).data().toString();
        }
        int icon(int row) const {
            return pane.model()->index(row, 0).data(DocumentListModel::IconIndexRole).toInt();
        }
        // Uses the document list's size as the row count, so it assumes the model shows every
        // record.
        QStringList names() const {
            QStringList n;
            for (int row = 0; row < documents.size(); ++row) n << cell(row, 0);
            return n;
        }
        QList<int> selected() const {
            QList<int> rows;
            for (const QModelIndex& i : view()->selectionModel()->selectedRows()) rows << i.row();
            // Sorted because selectedRows() returns rows in selection order.
            std::sort(rows.begin(), rows.end());
            return rows;
        }
        void click(int row, Qt::KeyboardModifiers modifiers = {}) const {
            // Clicks the centre of the row's Path cell, column 1.
            const QRect rect = view()->visualRect(pane.model()->index(row, 1));
            QTest::mouseClick(view()->viewport(), Qt::LeftButton, modifiers, rect.center());
        }
        void clickHeader(int column) const {
            QHeaderView* header = view()->header();
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        }
    };

    static void addFiles(Pane& p, const QStringList& paths) {
        const qsizetype before = p.documents.size();
        p.pane.addPaths(paths, false);
        // Fails if any path was not added, for example a duplicate.
        QCOMPARE(p.documents.size(), before + paths.size());
    }

  private slots:
    void initTestCase() {
        QVERIFY(m_files.isValid());
        // Creates doc1.pdf through doc5.pdf.
        for (int i = 1; i <= 5; ++i)
            m_files.copy(test::kPlainPdf, QStringLiteral("doc%1.pdf").arg(i));
        m_files.copy(test::kFourPagePdf, QStringLiteral("four.pdf"));
        m_files.copy(test::kLockedPdf, QStringLiteral("locked.pdf"));
    }

    // The file dialog's files show as rows: six columns with their headers, widths and
    // alignments, the size texts, "Locked", "Unknown" and the lock icon.
    void addedFilesShowTheirColumns() {
        Pane p;
        // 1023 and 1024 bytes sit on either side of the change from "bytes" to "KB"; 1024 / 1024
        // gives "1.00 KB". Neither file contains a PDF, so each shows 0 pages.
        const QString small = m_files.ofSize(QStringLiteral("small.pdf"), 1023);
        const QString kilo = m_files.ofSize(QStringLiteral("kilo.pdf"), 1024);
        test::onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            QVERIFY(dialog);
            // The first name filter must begin with this text exactly as written.
            QVERIFY(
                dialog->nameFilters().constFirst().startsWith(QLatin1String("All Flies(*.pdf)")));
            dialog->setDirectory(m_files.path());
            auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            // Typed as a user pastes them: the completer does not get in the way.
            name->setText(QStringLiteral("\"small.pdf\" \"kilo.pdf\" \"four.pdf\" \"locked.pdf\""));
            // Return accepts all four quoted names at once.
            QTest::keyClick(name, Qt::Key_Return);
        });
        p.pane.actions().addDocuments->trigger();
        QCOMPARE(p.documents.size(), 4);

        const QStringList headers{"Name", "Path", "Size", "Password", "Pages", "Information"};
        const int widths[] = {150, 200, 80, 110, 85, 240};
        const Qt::Alignment rightAligned = Qt::AlignRight;
        for (int column = 0; column < 6; ++column) {
            QCOMPARE(p.pane.model()->headerData(column, Qt::Horizontal).toString(),
                     headers[column]);
            QCOMPARE(p.view()->columnWidth(column), widths[column]);
            const auto alignment =
                Qt::Alignment(p.pane.model()->index(0, column).data(Qt::TextAlignmentRole).toInt());
            // Only Size (column 2) and Pages (column 4) are right-aligned.
            QCOMPARE(bool(alignment & rightAligned), column == 2 || column == 4);
        }
        // A locked file shows "Locked" and "Unknown" pages. Sizes are shown in KB with two
        // decimals.
        const QStringList expected[] = {
            {"small.pdf", small, "1023 bytes", "", "0", ""},
            {"kilo.pdf", kilo, "1.00 KB", "", "0", ""},
            {"four.pdf", m_files.path("four.pdf"), "24.03 KB", "", "4", ""},
            {"locked.pdf", m_files.path("locked.pdf"), "12.48 KB", "Locked", "Unknown", ""},
        };
        for (int row = 0; row < 4; ++row) {
            for (int column = 0; column < 6; ++column) {
                QCOMPARE(p.cell(row, column), expected[row][column]);
            }
        }
        QCOMPARE(p.icon(0), int(kIconDocument));
        QCOMPARE(p.icon(3), int(kIconLocked));
        QCOMPARE(p.pane.countText(), QStringLiteral("Total 4 Items"));
        QVERIFY(p.flags.hasDocuments());
        QVERIFY(!p.pane.emptyListPanel()->isVisible());
    }

    // A wrong password keeps the dialog open with an empty field; the right one unlocks.
    void unlockTakesTheRightPasswordAfterAWrongOne() {
        Pane p;
        addFiles(p, {m_files.path("doc1.pdf"), m_files.path("locked.pdf")});
        QSignalSpy preview(&p.pane, &DocumentListPane::previewDocumentChanged);
        p.click(1);
        QVERIFY(preview.isEmpty());  // a locked document is shown as none, as before
        QVERIFY(p.pane.canUnlock());

        bool wrongRefused = false;
        // Queued before the unlock action, whose password dialog is modal.
        test::onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<PasswordDialog*>(modal);
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Password"));
            auto* field = dialog->findChild<QLineEdit*>();
            QCOMPARE(field->echoMode(), QLineEdit::Password);
            QVERIFY(field->text().isEmpty());
            QTest::keyClicks(field, QStringLiteral("wrong"));
            QTest::keyClick(field, Qt::Key_Return);
            // Waits until the dialog has finished checking the wrong password before reading its
            // state.
            QVERIFY(test::waitUntil([&] { return !dialog->isChecking(); }));
            // The wrong password counts as refused only if the dialog is still open and the field
            // has been cleared.
            wrongRefused = dialog->isVisible() && field->text().isEmpty();
            QTest::keyClicks(field, test::kLockedPdfPassword);
            QTest::keyClick(field, Qt::Key_Return);
        });
        p.pane.actions().unlock->trigger();
        QVERIFY(wrongRefused);
        // After unlocking, the Password column reads "Unlock Succeed!" and the page count becomes
        // known.
        QCOMPARE(p.cell(1, 3), QStringLiteral("Unlock Succeed!"));
        QCOMPARE(p.cell(1, 4), QStringLiteral("1"));
        QCOMPARE(p.icon(1), int(kIconUnlocked));
        // The accepted password is stored in the record.
        QCOMPARE(p.documents[1].FilePassword, test::kLockedPdfPassword);
        // The preview is emitted exactly once, for row 1, after the unlock.
        QCOMPARE(preview.size(), 1);
        QCOMPARE(preview.first().first().toInt(), 1);
        QCOMPARE(p.pane.currentDocument(), 1);
        // Unlock is disabled because the selected document is no longer locked.
        QVERIFY(!p.pane.actions().unlock->isEnabled());
    }

    void cancelLeavesTheDocumentLocked() {
        Pane p;
        addFiles(p, {m_files.path("locked.pdf")});
        p.click(0);
        test::onNextModal([](QWidget* modal) {
            // Escape in the password field cancels the dialog.
            QTest::keyClick(modal->findChild<QLineEdit*>(), Qt::Key_Escape);
        });
        // Clicks the toolbar button instead of triggering the action, so the button's wiring is
        // covered too.
        test::clickToolBarButton(p.pane.toolBar(), p.pane.actions().unlock);
        QCOMPARE(p.cell(0, 3), QStringLiteral("Locked"));
        QVERIFY(p.pane.actions().unlock->isEnabled());
    }

    // Delete removes without a question and selects the row after the removed ones; the status
    // shows the total and no name until the user selects again.
    void removingSelectsTheNextRow() {
        Pane p;
        QStringList paths;
        for (int i = 1; i <= 5; ++i) paths << m_files.path(QStringLiteral("doc%1.pdf").arg(i));
        addFiles(p, paths);
        p.click(1);
        // Ctrl-click adds row 2 to row 1, selecting doc2 and doc3.
        p.click(2, Qt::ControlModifier);
        QCOMPARE(p.pane.countText(), QStringLiteral("2 items selected"));
        QSignalSpy preview(&p.pane, &DocumentListPane::previewDocumentChanged);
        QTest::keyClick(p.view(), Qt::Key_Delete);
        QCOMPARE(p.names(), (QStringList{"doc1.pdf", "doc4.pdf", "doc5.pdf"}));
        // doc4, which moved up to row 1, becomes the selected and current row.
        QCOMPARE(p.selected(), QList<int>{1});
        QCOMPARE(p.pane.currentDocument(), 1);
        QCOMPARE(preview.last().first().toInt(), 1);
        QCOMPARE(p.pane.countText(), QStringLiteral("Total 3 Items"));
        QCOMPARE(p.pane.nameText(), QString());
        p.click(0);
        // A single selection also uses the "items selected" text, together with the name.
        QCOMPARE(p.pane.countText(), QStringLiteral("1 items selected"));
        QCOMPARE(p.pane.nameText(), QStringLiteral("doc1.pdf"));
        p.click(1);

        // The last rows removed: the new last row is selected.
        p.click(2);
        QTest::keyClick(p.view(), Qt::Key_Delete);
        // With the last row removed, the new last row, 1 (doc4), is selected.
        QCOMPARE(p.selected(), QList<int>{1});
        QCOMPARE(p.names(), (QStringList{"doc1.pdf", "doc4.pdf"}));
        QCOMPARE(p.pane.countText(), QStringLiteral("Total 2 Items"));
        QCOMPARE(p.pane.nameText(), QString());

        // Everything removed: the empty list's panel, no document shown, no flag.
        QTest::keyClick(p.view(), Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(p.view(), Qt::Key_Delete);
        QVERIFY(p.documents.isEmpty());
        QCOMPARE(p.pane.currentDocument(), -1);
        QCOMPARE(preview.last().first().toInt(), -1);
        QVERIFY(p.pane.emptyListPanel()->isVisible());
        QVERIFY(!p.flags.hasDocuments());
        QCOMPARE(p.pane.countText(), QStringLiteral("Total 0 Items"));
    }

    // The keyboard focus alone (Tab into the list) makes no document current and shows none;
    // a key that selects a row does.
    void focusAloneMakesNoDocumentCurrent() {
        Pane p;
        // A line edit placed before the list in the tab order, so that Tab moves the focus into
        // the list.
        auto* before = new QLineEdit(&p.pane);
        QWidget::setTabOrder(before, p.view());
        before->show();
        before->setFocus();
        addFiles(p, {m_files.path("doc1.pdf"), m_files.path("doc2.pdf")});
        QSignalSpy preview(&p.pane, &DocumentListPane::previewDocumentChanged);
        QTest::keyClick(before, Qt::Key_Tab);
        QVERIFY(p.view()->hasFocus());
        // Receiving the focus alone makes no row current and emits no preview.
        QCOMPARE(p.pane.currentDocument(), -1);
        QVERIFY(preview.isEmpty());
        QCOMPARE(p.pane.countText(), QStringLiteral("Total 2 Items"));

        // Down from the focused list selects row 1, which becomes current and is previewed.
        QTest::keyClick(p.view(), Qt::Key_Down);
        QCOMPARE(p.selected(), QList<int>{1});
        QCOMPARE(p.pane.currentDocument(), 1);
        QCOMPARE(preview.last().first().toInt(), 1);
    }

    void clearAsksFirst() {
        Pane p;
        addFiles(p, {m_files.path("doc1.pdf"), m_files.path("doc2.pdf")});
        p.click(0);
        QSignalSpy cleared(&p.pane, &DocumentListPane::documentsCleared);

        // Queued before the menu entry is clicked; No must leave both records in place.
        auto no = test::answerNextMessageBox(QMessageBox::No);
        test::rightClick(p.view()->viewport(),
                         p.view()->visualRect(p.pane.model()->index(1, 1)).center());
        QVERIFY(test::clickMenuEntry(p.pane.contextMenu(), p.pane.actions().contextClear));
        // Waits because the question may appear only after the menu click has returned.
        QVERIFY(test::waitUntil([&] { return no->shown; }));
        QCOMPARE(no->text, QStringLiteral("Are you sure you want to clear all items?"));
        QCOMPARE(no->icon, QMessageBox::Question);
        QCOMPARE(p.documents.size(), 2);

        auto yes = test::answerNextMessageBox(QMessageBox::Yes);
        // The toolbar's Clear asks the same question; Yes empties the list and emits
        // documentsCleared once.
        test::clickToolBarButton(p.pane.toolBar(), p.pane.actions().clear);
        QVERIFY(yes->shown);
        QVERIFY(p.documents.isEmpty());
        QCOMPARE(cleared.size(), 1);
        QCOMPARE(p.pane.currentDocument(), -1);
        QCOMPARE(p.pane.countText(), QStringLiteral("Total 0 Items"));
        QCOMPARE(p.pane.nameText(), QString());
        QVERIFY(p.pane.emptyListPanel()->isVisible());
        // Clear is disabled once the list is empty.
        QVERIFY(!p.pane.actions().clear->isEnabled());
    }

    // Header clicks sort the list itself; the selection travels with the documents.
    void headerClicksSortAndTheSelectionTravels() {
        Pane p;
        addFiles(p, {m_files.path("doc1.pdf"), m_files.path("locked.pdf"), m_files.path("doc2.pdf"),
                     m_files.path("four.pdf")});
        // Results of a run, as the batch run writes them.
        const QStringList notes{"Processed", "", "101", "x"};
        // A mutable reference to the records. The edits show only after refreshList below.
        CPDFDocmentsList& records = p.documents.recordsForRun();
        for (int i = 0; i < 4; ++i) records[i].FileNote = notes[i];
        // Gives four.pdf a password, so that the Password column holds all three states: none,
        // unlocked with one, and locked.
        records[3].FilePassword = QStringLiteral("secret");  // unlocked with a password
        p.pane.refreshList();
        // Clicks row 2 (doc2.pdf), whose selection is followed through the sorts.
        p.click(2);  // doc2.pdf

        p.clickHeader(5);
        QCOMPARE(p.names(), (QStringList{"locked.pdf", "four.pdf", "doc2.pdf", "doc1.pdf"}));
        // doc2.pdf remains selected at its new row 2.
        QCOMPARE(p.selected(), QList<int>{2});
        QCOMPARE(p.pane.currentDocument(), 2);
        p.clickHeader(5);
        QCOMPARE(p.names(), (QStringList{"doc1.pdf", "doc2.pdf", "four.pdf", "locked.pdf"}));
        // The second click on the same header reverses the order, and doc2.pdf moves to row 1.
        QCOMPARE(p.selected(), QList<int>{1});

        // Password: no password, unlocked with one, locked; then the other way round.
        p.clickHeader(3);
        QCOMPARE(p.names(), (QStringList{"doc1.pdf", "doc2.pdf", "four.pdf", "locked.pdf"}));
        p.clickHeader(3);
        QCOMPARE(p.names(), (QStringList{"locked.pdf", "four.pdf", "doc2.pdf", "doc1.pdf"}));
        QCOMPARE(p.view()->header()->sortIndicatorSection(), 3);
        QCOMPARE(p.view()->header()->sortIndicatorOrder(), Qt::DescendingOrder);
        // A locked document selected after the sort can be unlocked.
        p.click(0);
        p.clickHeader(0);
        QCOMPARE(p.selected(), QList<int>{3});
        QVERIFY(p.pane.actions().unlock->isEnabled());
    }

    // The frame replaces the list (Import List) and shows the rows again: the preview follows the
    // current document to its new place, or shows none when it is gone.
    void refreshAfterTheListWasReplacedFollowsTheCurrentDocument() {
        Pane p;
        addFiles(p, {m_files.path("doc1.pdf"), m_files.path("doc2.pdf"), m_files.path("doc3.pdf")});
        p.click(1);
        QSignalSpy preview(&p.pane, &DocumentListPane::previewDocumentChanged);
        CPDFDocmentsList records = p.documents.records();
        // Swaps rows 0 and 1, so the current doc2.pdf moves from row 1 to row 0 and the preview
        // follows it.
        records.swapItemsAt(0, 1);
        p.documents.replace(records);
        p.pane.refreshList();
        QCOMPARE(p.pane.currentDocument(), 0);
        QCOMPARE(preview.last().first().toInt(), 0);
        // Removes doc2.pdf from the list, so nothing is current any more.
        records.removeAt(0);
        p.documents.replace(records);
        p.pane.refreshList();
        QCOMPARE(p.pane.currentDocument(), -1);
        QCOMPARE(preview.last().first().toInt(), -1);
        QCOMPARE(p.pane.countText(), QStringLiteral("Total 2 Items"));
    }

    void selectAllAndDeselectAllInverts() {
        Pane p;
        addFiles(p, {m_files.path("doc1.pdf"), m_files.path("doc2.pdf"), m_files.path("doc3.pdf"),
                     m_files.path("doc4.pdf")});
        // Deselect All starts disabled because nothing is selected.
        QVERIFY(!p.pane.actions().deselectAll->isEnabled());
        p.click(0);
        QCOMPARE(p.pane.nameText(), QStringLiteral("doc1.pdf"));
        p.click(2, Qt::ControlModifier);
        // The name text is cleared once two rows are selected.
        QCOMPARE(p.pane.nameText(), QString());
        // With rows 0 and 2 selected, Ctrl+Alt+A inverts the selection to rows 1 and 3.
        QTest::keyClick(p.view(), Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(p.selected(), (QList<int>{1, 3}));
        QCOMPARE(p.pane.countText(), QStringLiteral("2 items selected"));
        QTest::keyClick(p.view(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(p.selected(), (QList<int>{0, 1, 2, 3}));
        // Inverting a full selection leaves nothing selected.
        QTest::keyClick(p.view(), Qt::Key_A, Qt::ControlModifier | Qt::AltModifier);
        QVERIFY(p.selected().isEmpty());
        QCOMPARE(p.pane.countText(), QStringLiteral("Total 4 Items"));
    }

    // What the context menu offers: without a selection only Clear All and Select All (with
    // rows); with one, everything, Enter Password... only for a locked first document.
    void contextMenuEnabling_data() {
        QTest::addColumn<QList<int>>("select");
        QTest::addColumn<QList<bool>>("enabled");  // in the menu's order
        // {-1} marks an empty list, {} a list with rows but nothing selected, and any other list
        // gives the rows to click, the first one plainly and the rest with Ctrl.
        QTest::newRow("empty list")
            << QList<int>{-1} << QList<bool>{false, false, false, false, false, false, false};
        QTest::newRow("none selected")
            << QList<int>{} << QList<bool>{false, false, false, false, true, true, false};
        QTest::newRow("plain first")
            << QList<int>{0, 1} << QList<bool>{true, true, false, true, true, true, true};
        QTest::newRow("locked first")
            << QList<int>{1} << QList<bool>{true, true, true, true, true, true, true};
    }
    void contextMenuEnabling() {
        QFETCH(QList<int>, select);
        QFETCH(QList<bool>, enabled);
        Pane p;
        if (select != QList<int>{-1}) {
            addFiles(p, {m_files.path("doc1.pdf"), m_files.path("locked.pdf")});
            for (int i = 0; i < select.size(); ++i)
                p.click(select[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
        }
        // On the first selected row, else below the rows.
        const QPoint at =
            select.isEmpty() || select.first() < 0
                ? QPoint(20, p.view()->viewport()->height() - 10)
                : p.view()->visualRect(p.pane.model()->index(select.first(), 1)).center();
        test::rightClick(p.view()->viewport(), at);
        QMenu* menu = p.pane.contextMenu();
        // Waits because the menu may show only after the right-click has returned.
        QVERIFY(test::waitUntil([&] { return menu->isVisible(); }));
        QStringList texts;
        QList<bool> states;
        for (QAction* action : menu->actions()) {
            // Separators are skipped so that the seven entries line up with the expected lists.
            if (action->isSeparator()) continue;
            texts << action->text();
            states << action->isEnabled();
        }
        // Hidden so the open menu does not carry over into later steps.
        menu->hide();
        QCOMPARE(texts, (QStringList{"Open", "Open file location", "Enter Password...", "Remove",
                                     "Clear All", "Select All", "Deselect All"}));
        QCOMPARE(states, enabled);
    }

    // Two files and a folder dropped from a file manager: the folder's PDF files with its
    // subfolders', other files only when they end in ".pdf"; the backups earlier runs left in the
    // folder are not taken.
    void dropAddsFilesAndFolders() {
        Pane p;
        const QString first = m_files.copy(test::kPlainPdf, QStringLiteral("drop/one.pdf"));
        // PDF content under a .txt name: a dropped file is taken only by its ".pdf" ending.
        const QString text = m_files.copy(test::kPlainPdf, QStringLiteral("drop/notes.txt"));
        m_files.copy(test::kPlainPdf, QStringLiteral("drop/folder/b.pdf"));
        m_files.copy(test::kPlainPdf, QStringLiteral("drop/folder/a.PDF"));
        m_files.copy(test::kPlainPdf, QStringLiteral("drop/folder/deeper/c.pdf"));
        m_files.copy(test::kPlainPdf, QStringLiteral("drop/folder/skip.txt"));
        for (const char* backup : {"a.BAK.pdf", "B.BAK.PDF", "deeper/x.BAK(2).pdf"})
            m_files.copy(test::kPlainPdf, QStringLiteral("drop/folder/") + QLatin1String(backup));

        // Owned by the test and deleted at the end, after both events have used it.
        auto* data = new QMimeData;
        data->setUrls({QUrl::fromLocalFile(first), QUrl::fromLocalFile(text),
                       QUrl::fromLocalFile(m_files.path("drop/folder"))});
        QWidget* target = p.view()->viewport();
        const QPoint at = target->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &enter);
        // Both the enter event and the drop must be accepted for the files to be taken.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, data, Qt::LeftButton, {});
        QApplication::sendEvent(target, &drop);
        QVERIFY(drop.isAccepted());
        // Waits because the dropped files may be added after sendEvent has returned.
        QVERIFY(test::waitUntil([&] { return p.documents.size() >= 4; }));
        // The loose file comes first, then the folder's own files sorted by name regardless of
        // case, then the deeper subfolder. The text files and the backups are left out.
        QCOMPARE(p.names(), (QStringList{"one.pdf", "a.PDF", "b.pdf", "c.pdf"}));
        QCOMPARE(p.pane.countText(), QStringLiteral("Total 4 Items"));
        delete data;
    }

    // The empty list's panel: centred in the list, its picture adds documents, "Demo" the sample.
    void emptyListPanelAddsTheDemo() {
        Pane p;
        EmptyListPanel* panel = p.pane.emptyListPanel();
        QVERIFY(panel->isVisible());
        const QSize area = p.view()->viewport()->size();
        QCOMPARE(panel->size(), QSize(350, 74));
        // The panel is offset by half its width (175) from the middle of the list's viewport.
        QCOMPARE(panel->pos(), QPoint(area.width() / 2 - 175, area.height() / 2 - 32));
        QCOMPARE(panel->addButton()->cursor().shape(), Qt::PointingHandCursor);

        bool fileDialogOpened = false;
        test::onNextModal([&](QWidget* modal) {
            fileDialogOpened = qobject_cast<QFileDialog*>(modal) != nullptr;
            // Escape cancels the file dialog, so nothing is added.
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        QTest::mouseClick(panel->addButton(), Qt::LeftButton);
        QVERIFY(fileDialogOpened);
        QVERIFY(p.documents.isEmpty());

        // The demo path must be set before the link is clicked.
        p.pane.setDemoDocument(m_files.path("four.pdf"));
        QTest::mouseClick(panel->demoLink(), Qt::LeftButton);
        QVERIFY(test::waitUntil([&] { return p.documents.size() == 1; }));
        // The demo here is four.pdf, so the page count reads 4.
        QCOMPARE(p.cell(0, 4), QStringLiteral("4"));
        QVERIFY(!panel->isVisible());
        // The demo is listed once, however often it is asked for.
        p.pane.addDemoDocument();
        QCOMPARE(p.documents.size(), 1);
    }

    void openingGoesToTheDesktop() {
        // Constructed before the pane, so the handler is in place before anything can be opened.
        OpenedUrls opened;
        Pane p;
        addFiles(p, {m_files.path("doc1.pdf"), m_files.path("doc2.pdf")});
        const QRect row = p.view()->visualRect(p.pane.model()->index(1, 0));
        QTest::mouseClick(p.view()->viewport(), Qt::LeftButton, {}, row.center());
        // Double-clicking row 1 opens doc2.pdf.
        QTest::mouseDClick(p.view()->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(opened.paths, QStringList{m_files.path("doc2.pdf")});
        p.click(0);
        // Opens the current document, doc1.pdf, after the click on row 0.
        p.pane.actions().open->trigger();
        // Without a file manager on the bus, the folder opens.
        p.pane.actions().openLocation->trigger();
        // Waits because the last open may arrive after the trigger has returned.
        QVERIFY(test::waitUntil([&] { return opened.paths.size() == 3; }));
        // The location action opens the containing folder, the temporary folder itself.
        QCOMPARE(opened.paths.mid(1), (QStringList{m_files.path("doc1.pdf"), m_files.path()}));
    }

    void everyCommandHasItsTextsAndPictureButtonsTheirNames() {
        Pane p;
        const DocumentListPane::Actions& a = p.pane.actions();
        QCOMPARE(a.addDocuments->toolTip(), QStringLiteral("Add PDF documents"));
        QCOMPARE(a.remove->toolTip(), QStringLiteral("Remove selected items from list"));
        QCOMPARE(a.clear->toolTip(), QStringLiteral("Clear all items"));
        QCOMPARE(a.remove->shortcut(), QKeySequence(QKeySequence::Delete));
        QCOMPARE(a.deselectAll->shortcut(), QKeySequence(QStringLiteral("Ctrl+Alt+A")));
        QStringList names;
        for (QAction* action : p.pane.toolBar()->actions()) {
            if (action->isSeparator()) continue;
            // The accessible name is taken from each toolbar button's widget.
            names << p.pane.toolBar()->widgetForAction(action)->accessibleName();
        }
        QCOMPARE(names, (QStringList{"Add PDF documents", "Add PDF from Folder",
                                     "Remove selected items from list", "Clear all items",
                                     "Unlock selected PDF documents..."}));
        // The list view also carries an accessible name.
        QCOMPARE(p.view()->accessibleName(), QStringLiteral("Document list"));
    }

  private:
    // One temporary folder, filled once in initTestCase and extended by individual tests, shared
    // by all test functions.
    test::DocumentFiles m_files;
};

// Creates the QApplication and runs the private slots in declaration order.
QTEST_MAIN(DocumentListPaneTest)
#include "document_list_pane_test.moc"
