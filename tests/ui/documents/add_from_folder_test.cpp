/*
 * Tests the "Add PDF from Folder" flow: the Select Folder dialog's checks and filter completion,
 * the search it starts, the order and deduplication of the files found, cancelling, and the search
 * dialog's progress texts. The folder dialog, the confirmation question and the search dialog are
 * all modal, so every answer is queued before the action that opens them. chooseFolder queues a
 * handler for the next modal, and whenSearchShows polls until the search dialog is active. All
 * tests share one temporary folder, filled once in initTestCase with copies of a single plain PDF.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "ui/common/run_flags.h"
#include "ui/documents/document_list_model.h"
#include "ui/documents/document_list_pane.h"
#include "ui/documents/document_list_view.h"
#include "ui/documents/search_documents_dialog.h"
#include "ui/documents/select_folder_dialog.h"
#include "ui/support/modal_answers.h"
#include "ui/support/widget_driving.h"

#include "ui/documents/document_files.h"

using namespace vellora;
using namespace vellora::ui;

// "Add PDF from Folder": the "Select Folder" dialog and the search it starts.
class AddFromFolderTest : public QObject {
    Q_OBJECT

    static QPushButton* okButton(QWidget* dialog) {
        // Takes the first QDialogButtonBox among the dialog's children, so it relies on the dialog
        // having only one.
        return dialog->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    }

    // Answers the folder dialog as a user does: the folder, the subfolder box, the filter typed,
    // OK and Yes to the question.
    static std::shared_ptr<test::ShownMessage> chooseFolder(const QString& folder, bool subfolders,
                                                            const QString& filter = {}) {
        // Held by shared_ptr because the modal handler fills it after chooseFolder has returned;
        // the caller reads it once the triggering call returns.
        auto question = std::make_shared<test::ShownMessage>();
        // Captures by value because the lambda runs later, after this function's parameters are
        // gone.
        test::onNextModal([=](QWidget* modal) {
            auto* dialog = qobject_cast<SelectFolderDialog*>(modal);
            // A modal of any other type is left untouched.
            if (!dialog) return;
            dialog->setFolder(folder);
            dialog->findChild<QCheckBox*>()->setChecked(subfolders);
            // With no filter given, the box keeps its initial "*.pdf".
            if (!filter.isEmpty()) {
                QLineEdit* edit = dialog->findChild<QComboBox*>()->lineEdit();
                edit->clear();
                // Typed key by key so that the dialog completes the filter the way it would for a
                // user; textFilterFindsNothing relies on seeing the completed text in the
                // question.
                QTest::keyClicks(edit, filter);
            }
            // Queued before OK is clicked, because the confirmation question is modal and would
            // block the click's return.
            auto answer = test::answerNextMessageBox(QMessageBox::Yes);
            QTest::mouseClick(okButton(dialog), Qt::LeftButton);
            // Reading `answer` by reference is fine here because the wait finishes inside this
            // lambda.
            QVERIFY(test::waitUntil([&] { return answer->shown; }));
            *question = *answer;
        });
        return question;
    }

    // Calls action with the search dialog once it shows (after the folder dialog).
    static void whenSearchShows(std::function<void(SearchDocumentsDialog*)> action) {
        // Created on the heap because the search dialog appears only after this function has
        // returned. The cast fails while the folder dialog is still the active modal, so polling
        // every 5 ms simply continues until the search dialog shows.
        auto* timer = new QTimer;
        timer->setInterval(5);
        QObject::connect(timer, &QTimer::timeout, [timer, action] {
            auto* search = qobject_cast<SearchDocumentsDialog*>(QApplication::activeModalWidget());
            if (!search || !search->isVisible()) return;
            timer->stop();
            // Uses deleteLater because this runs inside the timer's own timeout slot.
            timer->deleteLater();
            // Runs inside the search dialog's event loop, while the search is still in progress.
            action(search);
        });
        timer->start();
    }

    // Makes each path relative to the temporary folder, so "<tmp>/tree/sub1/c.pdf" becomes
    // "tree/sub1/c.pdf" and the expected lists do not depend on where the folder was created.
    QStringList relativeNames(const CPDFDocmentsList& list) const {
        QStringList names;
        for (const CPDFDocmentsData& d : list)
            names << QDir(m_files.path()).relativeFilePath(d.FilePath);
        return names;
    }

  private slots:
    void initTestCase() {
        // Every test needs the temporary folder, so the run stops here if it could not be created.
        QVERIFY(m_files.isValid());
        // The backups among them are left by earlier runs: the search never takes them.
        for (const char* name :
             {"tree/b.pdf", "tree/a.pdf", "tree/sub2/d.pdf", "tree/sub1/c.pdf",
              "tree/sub1/deep/e.pdf", "texts/one.txt", "texts/two.txt", "tree/a.BAK.pdf",
              "tree/sub1/B.BAK.PDF", "tree/sub2/x.BAK(2).pdf"}) {
            // Each file, including the .txt ones, is a copy of the same PDF. Whether a file is
            // taken is therefore decided by its name alone.
            m_files.copy(test::kPlainPdf, QString::fromUtf8(name));
        }
        // Creates 600 files so that the search runs long enough to be cancelled partway; the names
        // are zero-padded to three digits, from file000 to file599.
        for (int i = 0; i < 600; ++i) {
            m_files.copy(test::kPlainPdf,
                         QStringLiteral("many/file%1.pdf").arg(i, 3, 10, QLatin1Char('0')));
        }
    }

    // The typed filter is completed when the box loses the focus.
    void filterIsCompletedOnLeavingTheBox_data() {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("completed");
        // Each row pairs the text typed into the box with the filter the dialog reports. "*.PDF"
        // already ends in the extension and is kept as typed, while an empty box becomes the
        // default.
        QTest::newRow("name") << "report"
                              << "report.pdf";
        QTest::newRow("star") << "a*"
                              << "a*.pdf";
        QTest::newRow("other extension") << "*.txt"
                                         << "*.txt.pdf";
        QTest::newRow("capitals kept") << "*.PDF"
                                       << "*.PDF";
        QTest::newRow("empty") << ""
                               << "*.pdf";
    }
    void filterIsCompletedOnLeavingTheBox() {
        QFETCH(QString, typed);
        QFETCH(QString, completed);
        SelectFolderDialog dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QComboBox* filter = dialog.findChild<QComboBox*>();
        // The box starts with the default filter as its only entry.
        QCOMPARE(filter->currentText(), QStringLiteral("*.pdf"));
        QCOMPARE(filter->count(), 1);
        filter->setFocus();
        filter->lineEdit()->clear();
        QTest::keyClicks(filter->lineEdit(), typed);
        // Moving the focus to the checkbox is what triggers completion. The wait is needed because
        // the focus change may not have been processed yet.
        dialog.findChild<QCheckBox*>()->setFocus();
        QVERIFY(test::waitUntil([&] { return !filter->hasFocus(); }));
        QCOMPARE(dialog.filter(), completed);
    }

    void okNeedsAFolderAndAsksBeforeTheSearch() {
        SelectFolderDialog dialog;
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Select Folder"));
        QVERIFY(!dialog.includeSubfolders());

        // An empty folder field only produces the warning; the dialog stays open.
        auto warning = test::answerNextMessageBox(QMessageBox::Ok);
        QTest::mouseClick(okButton(&dialog), Qt::LeftButton);
        QCOMPARE(warning->text, QStringLiteral("Please select a folder."));
        QCOMPARE(warning->icon, QMessageBox::Warning);
        QVERIFY(dialog.isVisible());

        // Browse fills the field with the chosen folder, ending with "/".
        test::answerFileDialog(m_files.path("tree"));
        // The first QPushButton found is taken to be Browse, since the OK button sits inside the
        // button box.
        QTest::mouseClick(dialog.findChild<QPushButton*>(), Qt::LeftButton);  // "Browse..."
        // The chosen folder gains a trailing "/", which the question text below also shows.
        QCOMPARE(dialog.folder(), m_files.path("tree") + QLatin1Char('/'));

        auto no = test::answerNextMessageBox(QMessageBox::No);
        QTest::mouseClick(okButton(&dialog), Qt::LeftButton);
        QCOMPARE(no->text,
                 QStringLiteral("Are you sure you want to search \"*.pdf\" in \"%1/\" now?")
                     .arg(m_files.path("tree")));
        QCOMPARE(no->icon, QMessageBox::Question);
        QVERIFY(dialog.isVisible());
        // Answering No leaves the dialog open, with its result still Rejected.
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        auto yes = test::answerNextMessageBox(QMessageBox::Yes);
        QTest::mouseClick(okButton(&dialog), Qt::LeftButton);
        QVERIFY(yes->shown);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
    }

    // Each folder's own files before its subfolders', depth first; nothing current afterwards.
    void searchAddsNestedFoldersInOrder() {
        DocumentList documents;
        RunFlags flags;
        DocumentListPane pane(documents, flags);
        pane.show();
        // b.pdf is listed before the search starts. It stays at row 0, and the search does not add
        // it a second time.
        pane.addPaths({m_files.path("tree/b.pdf")}, false);
        pane.listView()->setCurrentIndex(pane.model()->index(0, 0));
        QCOMPARE(pane.currentDocument(), 0);
        QSignalSpy preview(&pane, &DocumentListPane::previewDocumentChanged);

        auto question = chooseFolder(m_files.path("tree"), true);
        pane.actions().addFromFolder->trigger();
        QVERIFY(question->shown);
        // Within each folder, its own files come sorted by name before its subfolders, which are
        // walked depth first: a.pdf, then sub1's c.pdf and deep/e.pdf, then sub2. The BAK copies
        // are left out.
        QCOMPARE(relativeNames(documents.records()),
                 (QStringList{"tree/b.pdf", "tree/a.pdf", "tree/sub1/c.pdf", "tree/sub1/deep/e.pdf",
                              "tree/sub2/d.pdf"}));
        QCOMPARE(pane.model()->rowCount(), 5);
        // After the search no row is current, and the preview signal's last value is -1.
        QCOMPARE(pane.currentDocument(), -1);
        QCOMPARE(preview.last().first().toInt(), -1);
        QCOMPARE(pane.countText(), QStringLiteral("Total 5 Items"));

        // Without subfolders only the folder itself; found again, nothing is added twice.
        DocumentList flat;
        // A second pane with its own list, never shown, is enough for calling addFromFolder
        // directly.
        DocumentListPane flatPane(flat, flags);
        chooseFolder(m_files.path("tree"), false);
        flatPane.addFromFolder();
        QCOMPARE(relativeNames(flat.records()), (QStringList{"tree/a.pdf", "tree/b.pdf"}));
        chooseFolder(m_files.path("tree"), false);
        // A repeat search of the same folder adds nothing, so the size stays 2.
        flatPane.addFromFolder();
        QCOMPARE(flat.size(), 2);
    }

    // "*.txt" is completed to "*.txt.pdf": the search finds nothing and closes by itself.
    void textFilterFindsNothing() {
        DocumentList documents;
        RunFlags flags;
        DocumentListPane pane(documents, flags);
        auto question = chooseFolder(m_files.path("texts"), true, QStringLiteral("*.txt"));
        pane.addFromFolder();
        QVERIFY(question->text.contains(QLatin1String("\"*.txt.pdf\"")));
        QVERIFY(documents.isEmpty());
        // The documents flag stays off when the search adds nothing.
        QVERIFY(!flags.hasDocuments());
    }

    // Cancel ends the search and takes back everything it had found.
    void cancelLeavesTheListAsItWas() {
        DocumentList documents;
        RunFlags flags;
        DocumentListPane pane(documents, flags);
        pane.addPaths({m_files.path("tree/a.pdf")}, false);
        const CPDFDocmentsList before = documents.records();

        // Searches the 600-file folder without subfolders.
        chooseFolder(m_files.path("many"), false);
        bool cancelledMidway = false;
        // Queued before addFromFolder, which blocks until the search ends.
        whenSearchShows([&](SearchDocumentsDialog* search) {
            // Cancel once files are being read.
            QLabel* line = search->findChildren<QLabel*>().last();
            // "file0" appears only once a file under "many" is being read, so the cancel below
            // happens while the search is under way.
            QVERIFY(test::waitUntil([&] { return line->text().contains(QLatin1String("file0")); }));
            // True only if the search had not yet finished and closed by itself.
            cancelledMidway = search->isVisible();
            QTest::mouseClick(
                search->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Cancel),
                Qt::LeftButton);
        });
        pane.addFromFolder();
        QVERIFY(cancelledMidway);
        // Cancelling removes all files the search had added; the single earlier record is left
        // unchanged.
        QCOMPARE(documents.records(), before);
        QCOMPARE(pane.model()->rowCount(), 1);
    }

    // "Please wait" with one to three dots by the count of reports, and the path being read.
    void progressShowsDotsAndThePath() {
        // Builds the request directly from 25 paths, without going through the folder dialog.
        DocumentAddRequest request;
        for (int i = 0; i < 25; ++i) {
            request.paths << m_files.path(
                QStringLiteral("many/file%1.pdf").arg(i, 3, 10, QLatin1Char('0')));
        }
        SearchDocumentsDialog dialog(request, {});
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Searching PDF Documents..."));
        QVERIFY(dialog.run(0));
        // Every requested file is found.
        QCOMPARE(dialog.found().size(), 25);
        const QList<QLabel*> labels = dialog.findChildren<QLabel*>();
        QStringList texts;
        for (QLabel* label : labels) texts << label->text();
        // 25 reports: 20 with one dot, then two.
        QVERIFY2(texts.contains(QStringLiteral("Please wait..")), qPrintable(texts.join('|')));
        // Files are read on several threads, so the last one reported is any of them.
        const QString tip = labels.last()->toolTip();
        // The tooltip is "Searching " followed by one of the requested paths. mid() strips the
        // prefix before the path is looked up.
        QVERIFY2(tip.startsWith(QStringLiteral("Searching ")) &&
                     request.paths.contains(tip.mid(QStringLiteral("Searching ").size())),
                 qPrintable(tip));
    }

  private:
    // One temporary folder for all test functions. QTemporaryDir removes it when the test object
    // is destroyed.
    test::DocumentFiles m_files;
};

// Creates the QApplication and runs the private slots in declaration order, initTestCase first.
QTEST_MAIN(AddFromFolderTest)
#include "add_from_folder_test.moc"
