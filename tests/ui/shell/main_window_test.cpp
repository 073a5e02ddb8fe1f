/*
 * Drives the main window the way a user does, through its actions, menus, run button and dialogs,
 * on copies of corpus PDFs, then checks the messages shown, the files written and the list cells.
 * Each test first arms answerers (answerMessageBoxes, answerFileDialog, test::onNextModal) and
 * only then triggers an action, because the action runs modal loops and returns only once they
 * close; the answerers act from inside those loops and fill shared records that the test reads
 * afterwards. makeWindow gives every test its own data folder seeded from the sample library, and
 * copyOf gives it writable document copies. Desktop opens go to OpenedUrls, and file-manager calls
 * go to FileManagerService on a private session bus that main starts and stops around the run.
 */
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCompleter>
#include <QDBusConnection>
#include <QDesktopServices>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <csignal>
#include <cstdio>

#include "documents/document_list_file.h"
#include "engine/run_texts.h"
#include "model/data_folder.h"
#include "model/ini_file.h"
#include "settings/autostart_entry.h"
#include "settings/run_variables_file.h"
#include "support/cups_test_scheduler.h"
#include "support/file_digest.h"
#include "support/pdf_render_check.h"
#include "support/test_paths.h"
#include "support/test_signer.h"
#include "ui/documents/document_list_pane.h"
#include "ui/documents/document_list_view.h"
#include "ui/shell/batch_run_dialog.h"
#include "ui/shell/main_window.h"
#include "ui/support/command_driving.h"
#include "ui/support/modal_answers.h"
#include "ui/watermarks/watermark_list_pane.h"

using namespace vellora;

namespace {

// Icons can't be compared directly, so both sides are rendered at 24x24 and compared pixel by
// pixel, for example the run button's icon against a resource SVG.
QImage pictureOf(const QIcon& icon) {
    return icon.pixmap(24, 24).toImage();
}

// Answers the next message boxes in turn, letting other modal windows (file dialogs, the run)
// pass; each answer is given to a box not answered before.
QList<std::shared_ptr<test::ShownMessage>> answerMessageBoxes(
    const QList<QMessageBox::StandardButton>& buttons) {
    // One record per expected button, created up front so the caller holds them before any box
    // appears; a record whose box never comes keeps shown false.
    QList<std::shared_ptr<test::ShownMessage>> shown;
    for (int i = 0; i < buttons.size(); ++i) shown << std::make_shared<test::ShownMessage>();
    // Shared so the by-value lambda can advance the index across timer ticks.
    auto next = std::make_shared<int>(0);
    // The box just clicked may still be the active modal on the next 5 ms tick, so it is
    // remembered to keep the next button off it; QPointer turns null once the box is deleted, so a
    // later box never matches it.
    auto answered = std::make_shared<QPointer<QMessageBox>>();
    // Parented to the application so it outlives this function; it deletes itself once every
    // button has been given, and until then keeps polling.
    auto* timer = new QTimer(qApp);
    timer->setInterval(5);
    // Using the timer as the context object ends the connection when the timer is deleted.
    QObject::connect(timer, &QTimer::timeout, timer, [=] {
        // Only message boxes are answered; a file dialog or the run dialog is also an active modal
        // widget and is left to its own answerer.
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered->data()) return;
        *answered = box;
        // Records fill in the order the boxes appear, so answers[1] is always the second box
        // shown.
        test::ShownMessage& record = *shown[*next];
        record.shown = true;
        record.text = box->text();
        record.icon = box->icon();
        record.title = box->windowTitle();
        record.buttons = box->standardButtons();
        QTest::mouseClick(box->button(buttons[*next]), Qt::LeftButton);
        // After the last answer the polling ends, so later boxes in the same test are left to
        // other answerers.
        if (++*next == buttons.size()) {
            timer->stop();
            timer->deleteLater();
        }
    });
    // Starts before any box exists; the first ticks come from the modal loop of the action the
    // caller triggers next.
    timer->start();
    return shown;
}

// One-box form: the record of the single answer.
std::shared_ptr<test::ShownMessage> answerMessageBox(QMessageBox::StandardButton button) {
    return answerMessageBoxes({button}).first();
}

// Types a file name into the next file dialog and presses Enter, as a user does; an empty name
// cancels it. Records whether a file dialog came.
std::shared_ptr<bool> answerFileDialog(const QString& name) {
    // Stays false unless the next modal widget is a file dialog, so callers can tell that a dialog
    // came.
    auto came = std::make_shared<bool>(false);
    // Any other kind of modal widget is ignored here.
    test::onNextModal([=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) return;
        *came = true;
        // An empty name cancels the dialog; callers use this to check that a command asks for a
        // name without writing anything.
        if (name.isEmpty()) {
            dialog->reject();
            return;
        }
        // Key clicks are sent only once the dialog is on screen.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        // Looks the edit up by its object name, which requires the widget-based dialog and not a
        // native one.
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        // Clears any suggested name so the typed path replaces it instead of being appended.
        edit->clear();
        // A full path is typed; the dialog may add its default suffix, as the single-document Save
        // As check relies on.
        QTest::keyClicks(edit, name);
        // The completion list a user would close before choosing Save.
        if (edit->completer() && edit->completer()->popup()->isVisible()) {
            edit->completer()->popup()->hide();
        }
        // The same helper serves save dialogs (Export List, Save As) and open dialogs (Import
        // List), so both accept buttons are tried.
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        QPushButton* accept = buttons->button(QDialogButtonBox::Save);
        if (!accept) accept = buttons->button(QDialogButtonBox::Open);
        QTest::mouseClick(accept, Qt::LeftButton);
    });
    // Read by the caller after the triggering action has returned.
    return came;
}

// Stands in the desktop's file manager on the test's private session bus: it records the items
// it was asked to show.
class FileManagerService : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.FileManager1")
  public:
    // Collects the URIs of every ShowItems call; tests clear it before acting so only their own
    // calls count.
    QStringList shown;
  public slots:
    // The slot name is the D-Bus method name exported by ExportAllSlots; the second argument, the
    // startup id, is not used.
    void ShowItems(const QStringList& uris, const QString&) { shown << uris; }
};

// Receives what the program hands to the desktop to open (help file, folders, addresses).
class OpenedUrls : public QObject {
    Q_OBJECT
  public:
    // Every URL handed to QDesktopServices for the registered schemes, in call order.
    QList<QUrl> urls;
  public slots:
    // Registered by name through setUrlHandler, so it must stay a slot taking a QUrl.
    void open(const QUrl& url) { urls << url; }
};

}  // namespace

// The main window driven as a user drives it, on real documents with the sample library.
class MainWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // Loaded once; makeWindow copies it for each window, so no test's edits reach another.
    CWatermarkList m_library;
    // Members, so the handlers registered in initTestCase live for the whole run.
    OpenedUrls m_opened;
    FileManagerService m_fileManager;

  private slots:
    // Runs once before the first test.
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Anything written under the user's configuration folder during the run lands in the
        // temporary directory.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
        QString error;
        QVERIFY(LoadWatermarkListFile(m_library,
                                      test::sourceFile("examples/sample-watermarks.wlis"), error));
        // Only watermarks of type 0 start ticked, the rest unticked; windows built with
        // ticked=false untick those too.
        for (CWatermarkData& w : m_library) w.WMOnCheck = w.WMType() == 0 ? 1 : 0;
        // Help, web and mail commands reach m_opened.open instead of the desktop.
        for (const char* scheme : {"file", "https", "mailto"}) {
            QDesktopServices::setUrlHandler(scheme, &m_opened, "open");
        }
        // Named connection to the private bus whose address main put in the environment.
        QDBusConnection bus = QDBusConnection::connectToBus(
            qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS"), "file-manager");
        // Fails when main could not start its daemon.
        QVERIFY2(bus.isConnected(), "no private session bus");
        // Owning the file manager's well-known name makes the window's ShowItems calls reach
        // m_fileManager and nothing else.
        QVERIFY(bus.registerService("org.freedesktop.FileManager1"));
        QVERIFY(bus.registerObject("/org/freedesktop/FileManager1", &m_fileManager,
                                   QDBusConnection::ExportAllSlots));
    }

    // Built with no ticked watermark, so the stamping actions must be disabled.
    void actionsAreGreyWithoutATickedWatermarkAndRunSaysWhy() {
        auto window = makeWindow("grey", /*ticked=*/false);
        window->addFiles({copyOf("pysample-minimal-document.pdf", "grey/a.pdf")});
        for (const char* name : {"Add Watermark", "Add Watermark and Save As",
                                 "Add Watermark (Print Only)", "Add Watermark and Print"}) {
            QVERIFY2(!action(*window, name)->isEnabled(), name);
        }
        // Export List needs only documents, so it stays enabled.
        QVERIFY(action(*window, "Export List")->isEnabled());
        // Armed before the click, since the click opens the warning modally and returns only after
        // it is closed.
        auto said = answerMessageBox(QMessageBox::Ok);
        // The run button stays clickable and explains the refusal rather than doing nothing.
        QTest::mouseClick(runButton(*window), Qt::LeftButton);
        QVERIFY(said->shown);
        QCOMPARE(said->text,
                 QStringLiteral("Please add the PDF documents and select the watermars at first."));
        QCOMPARE(said->icon, QMessageBox::Warning);
    }

    // Three documents go to a folder and one document to a single file; the end prompt's Yes shows
    // the folder or selects the file.
    void saveAsOverThreeDocumentsOpensTheFolderAndOneSelectsTheFile() {
        auto window = makeWindow("saveas");
        window->addFiles({copyOf("pysample-minimal-document.pdf", "saveas/a.pdf"),
                          copyOf("pysample-libreoffice-writer-password.pdf", "saveas/locked.pdf"),
                          copyOf("pysample-pdflatex-4-pages.pdf", "saveas/b.pdf")});
        // The output folder must exist because the path is typed into the dialog, not browsed to.
        QVERIFY(QDir().mkpath(m_dir.filePath("saveas/out")));
        const QString chosen = m_dir.filePath("saveas/out/marked.pdf");

        // File dialog answered first, then the end prompt; the message-box answerer skips the file
        // dialog.
        auto dialog = answerFileDialog(chosen);
        auto end = answerMessageBox(QMessageBox::Yes);
        // Only the URL this run opens is counted.
        m_opened.urls.clear();
        action(*window, "Add Watermark and Save As")->trigger();
        QVERIFY(*dialog);
        QVERIFY(end->shown);
        QCOMPARE(end->text, QStringLiteral("Add Wartermark to PDF documents finished.\n\n"
                                           "Do you want to open the directory?"));
        // With several documents the chosen name becomes a base and each source's name goes in
        // parentheses: a.pdf and marked.pdf give marked(a).pdf.
        QVERIFY(QFile::exists(m_dir.filePath("saveas/out/marked(a).pdf")));
        QVERIFY(QFile::exists(m_dir.filePath("saveas/out/marked(b).pdf")));
        // The password-protected copy writes nothing; its note is the failure prefix followed by
        // the password code.
        QCOMPARE(window->documents()[1].FileNote,
                 runtext::kFailedPrefix + runtext::kCodeNeedsPassword);
        // Yes on the end prompt opens the output folder as a file URL through the desktop.
        QCOMPARE(m_opened.urls, QList<QUrl>{QUrl::fromLocalFile(m_dir.filePath("saveas/out"))});

        // Run... repeats Save As: its picture and the question for a name again.
        QCOMPARE(pictureOf(runButton(*window)->icon()), pictureOf(QIcon(":/shell/save-as.svg")));
        // Cancelled at once: the test checks only that Run... asks for a name again instead of
        // reusing the last one.
        auto again = answerFileDialog(QString());
        QTest::mouseClick(runButton(*window), Qt::LeftButton);
        QVERIFY(*again);

        // One document: the file written is shown selected in the file manager.
        auto single = makeWindow("single");
        // The single-document case uses its own window and data folder.
        single->addFiles({copyOf("pysample-minimal-document.pdf", "single/only.pdf")});
        const QString typed = m_dir.filePath("single/stamped");  // the dialog adds ".pdf"
        auto singleDialog = answerFileDialog(typed);
        auto singleEnd = answerMessageBox(QMessageBox::Yes);
        // Only this run's ShowItems calls are counted.
        m_fileManager.shown.clear();
        action(*single, "Add Watermark and Save As")->trigger();
        QVERIFY(singleEnd->shown);
        // Typed without a suffix, the file is written with ".pdf" added.
        QVERIFY(QFile::exists(typed + ".pdf"));
        // The D-Bus call arrives through the event loop, so the test waits for it instead of
        // checking once.
        QVERIFY(test::waitUntil([&] { return !m_fileManager.shown.isEmpty(); }));
        // The file is passed to the file manager as a file URL string.
        QCOMPARE(m_fileManager.shown, QStringList{QUrl::fromLocalFile(typed + ".pdf").toString()});
    }

    // The run must select each document as it works on it and scroll it into view.
    void theRunSelectsAndShowsTheDocumentItWorksOn() {
        auto window = makeWindow("running");
        QStringList files;
        // Names are padded to two digits, so i = 7 gives "running/doc07.pdf".
        for (int i = 0; i < 25; ++i) {
            files << copyOf("pysample-minimal-document.pdf",
                            QStringLiteral("running/doc%1.pdf").arg(i, 2, 10, QLatin1Char('0')));
        }
        window->addFiles(files);
        // Shown, so rows have geometry for the in-view check.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QAbstractItemView* rows = window->documentPane()->listView();
        QItemSelectionModel* selection = rows->selectionModel();

        // Each selection as it is made, and whether the selected row can be seen once the
        // window has handled what came with it.
        struct Seen {
            // Every non-empty selection in the order it is made.
            QList<QList<int>> selections;
            // Becomes false if any single selected row lies outside the viewport after the window
            // has handled its events.
            bool allInView = true;
        };
        // Shared by the connected lambdas, which copy it by value.
        auto seen = std::make_shared<Seen>();
        const auto selectedRows = [selection] {
            QList<int> selected;
            for (const QModelIndex& index : selection->selectedRows()) selected << index.row();
            return selected;
        };
        // Kept so the watch can be cut after the run, before the results are read.
        const QMetaObject::Connection watch =
            connect(selection, &QItemSelectionModel::selectionChanged, rows, [=] {
                // Empty selections, from clearing between rows, are not counted.
                if (selectedRows().isEmpty()) return;
                seen->selections << selectedRows();
                // Deferred to a zero timer so the scroll the window makes for the selection has
                // run before the row's position is measured.
                QTimer::singleShot(0, rows, [=] {
                    const QList<int> now = selectedRows();
                    if (now.size() != 1) return;
                    const QRect row = rows->visualRect(rows->model()->index(now.first(), 0));
                    // The row counts as in view only if its top is at or below 0 and its bottom
                    // lies above the viewport's height.
                    seen->allInView &= row.top() >= 0 && row.bottom() < rows->viewport()->height();
                });
            });
        // The last row starts below the viewport, so the run has to scroll; without this,
        // allInView could hold without any scrolling.
        QVERIFY(rows->visualRect(rows->model()->index(24, 0)).top() >= rows->viewport()->height());

        QVERIFY(QDir().mkpath(m_dir.filePath("running/out")));
        auto dialog = answerFileDialog(m_dir.filePath("running/out/marked.pdf"));
        // No declines opening the folder, so nothing reaches the desktop.
        auto end = answerMessageBox(QMessageBox::No);
        action(*window, "Add Watermark and Save As")->trigger();
        QVERIFY(end->shown);
        // Lets the last deferred in-view check run before the watch is cut and the results read.
        QTest::qWait(20);
        disconnect(watch);

        QList<QList<int>> expected;
        // Each row exactly once and in order: {0}, {1}, and so on up to {24}.
        for (int i = 0; i < 25; ++i) expected << QList<int>{i};
        QCOMPARE(seen->selections, expected);
        QVERIFY(seen->allInView);
        QCOMPARE(window->documents()[24].FileNote, runtext::kSucceeded);
    }

    // A run stopped from its progress dialog leaves the document untouched and reports the cancel.
    void stoppingTheRunLeavesTheDocumentAndSaysSo() {
        auto window = makeWindow("stop");
        const QString pdf = m_dir.filePath("stop/long.pdf");
        // qpdf concatenates 500 copies of the four-page file, 2000 pages, so the run lasts long
        // enough to be stopped.
        QStringList pages{"--empty", "--pages"};
        for (int i = 0; i < 500; ++i) pages << test::corpusFile("pysample-pdflatex-4-pages.pdf");
        pages << "--" << pdf;
        // qpdf must exit with 0, or the file the test relies on was not made.
        QCOMPARE(QProcess::execute("qpdf", pages), 0);
        window->addFiles({pdf});
        // Digest of the source before the run, to prove the stopped run wrote nothing.
        const QByteArray before = test::fileDigest(pdf);

        // Yes to stamping without a backup, Yes to the Stop question, then the news.
        const auto answers =
            answerMessageBoxes({QMessageBox::Yes, QMessageBox::Yes, QMessageBox::Ok});
        // Stop is clicked once the run is under way.
        auto stopClicked = std::make_shared<bool>(false);
        // Local timer that polls for the run dialog every 20 ms while the action's modal loop
        // runs.
        QTimer watcher;
        watcher.setInterval(20);
        connect(&watcher, &QTimer::timeout, this, [stopClicked] {
            // The run dialog is the active modal widget while the run goes on.
            auto* run = qobject_cast<ui::BatchRunDialog*>(QApplication::activeModalWidget());
            // Waits for progress above zero so Stop is clicked mid-run, and clicks only once.
            if (!run || *stopClicked || run->findChild<QProgressBar*>()->value() <= 0) return;
            *stopClicked = true;
            // Stop is found by its text; its click brings the question that the second answer
            // confirms.
            for (QPushButton* b : run->findChildren<QPushButton*>()) {
                if (b->text() == "Stop") QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        watcher.start();
        // Returns only once the run and its messages are over.
        action(*window, "Add Watermark")->trigger();
        watcher.stop();

        QVERIFY(*stopClicked);
        QCOMPARE(answers[1]->text, QStringLiteral("Do you want to cancel the process?"));
        QVERIFY(answers[2]->shown);
        QCOMPARE(answers[2]->text, QStringLiteral("User cancel the process!"));
        QCOMPARE(answers[2]->icon, QMessageBox::Information);
        QCOMPARE(test::fileDigest(pdf), before);
        // An empty note shows that the stopped document was given no result.
        QCOMPARE(window->documents()[0].FileNote, QString());
    }

    // Watermarks that can't be applied are named per document in one warning, and the documents
    // still get the rest.
    void whatADocumentWentWithoutIsToldAfterTheRun() {
        auto window = makeWindow("leftout");
        window->addFiles({copyOf("pysample-minimal-document.pdf", "leftout/a.pdf"),
                          copyOf("pysample-pdflatex-4-pages.pdf", "leftout/b.pdf")});
        // The logo's picture is gone and the stamp's source PDF wants a password it lacks.
        const QString lockedStamp =
            copyOf("pysample-libreoffice-writer-password.pdf", "leftout/stamp-source.pdf");
        // A reference to the window's own library, so the edits and ticks below change what the
        // run uses.
        WatermarkLibrary& library = window->library();
        for (int row = 0; row < library.size(); ++row) {
            // Edited on a copy and put back with replace.
            CWatermarkData w = library.at(row);
            // Only image and PDF watermarks are changed; the text stamp is left as it is.
            if (!w.pImage() && !w.pPDF()) continue;
            // Points the picture at a file that does not exist.
            if (w.pImage()) w.pImage()->ImgPath = m_dir.filePath("leftout/gone.png");
            if (w.pPDF()) w.pPDF()->Path = lockedStamp;
            library.replace(row, std::move(w));
            // Ticked, so the broken watermarks take part in the run.
            library.setTick(row, true);
        }

        QVERIFY(QDir().mkpath(m_dir.filePath("leftout/out")));
        auto dialog = answerFileDialog(m_dir.filePath("leftout/out/marked.pdf"));
        // Ok closes the warning and No declines opening the folder.
        const auto answers = answerMessageBoxes({QMessageBox::Ok, QMessageBox::No});
        action(*window, "Add Watermark and Save As")->trigger();
        QVERIFY(answers[1]->shown);

        QCOMPARE(answers[0]->icon, QMessageBox::Warning);
        const QStringList lines = answers[0]->text.split('\n');
        // A heading, a second line, then one line for each watermark left out.
        QCOMPARE(lines.size(), 4);
        QCOMPARE(lines[0],
                 QStringLiteral("Some documents were not stamped with everything asked for:"));
        // The prefix is 43 characters, so a size above 45 demands a reason of at least three
        // characters after it.
        QVERIFY2(lines[2].startsWith("Watermark \"Logo\" left out of a.pdf, b.pdf: ") &&
                     lines[2].size() > 45,
                 qPrintable(lines[2]));
        // With "Stamp" the prefix is 44 characters, so a size above 46 again demands at least
        // three characters of reason.
        QVERIFY2(lines[3].startsWith("Watermark \"Stamp\" left out of a.pdf, b.pdf: ") &&
                     lines[3].size() > 46,
                 qPrintable(lines[3]));
        QVERIFY(answers[1]->text.startsWith("Add Wartermark to PDF documents finished."));
        // The documents themselves were stamped with the rest.
        QCOMPARE(window->documents()[0].FileNote, runtext::kSucceeded);
        // b.pdf was still written under the numbered output name.
        QVERIFY(QFile::exists(m_dir.filePath("leftout/out/marked(b).pdf")));
    }

    // With backups off the question says so, and No leaves the file as it was.
    void withoutBackupTheQuestionSaysSoAndNoStartsNothing() {
        auto window = makeWindow("nobackup");
        const QString pdf = copyOf("pysample-minimal-document.pdf", "nobackup/a.pdf");
        window->addFiles({pdf});
        const QByteArray before = test::fileDigest(pdf);
        // Turns backups off through the window, as the Settings sheet would.
        SSetting settings = window->settings();
        settings.SetGlblBkFile = 0;
        window->applySettings(settings);

        // The cancelled Save As still records Save As as the last action.
        auto cancelled = answerFileDialog(QString());
        action(*window, "Add Watermark and Save As")->trigger();  // LastAction becomes Save As
        QVERIFY(*cancelled);

        // No declines stamping in place.
        auto asked = answerMessageBox(QMessageBox::No);
        action(*window, "Add Watermark")->trigger();
        QVERIFY(asked->shown);
        QCOMPARE(asked->text,
                 QStringLiteral("Do you want to add watermark on the source file without backup?"
                                "\n\nYou can set the backup options in Settings."));
        QCOMPARE(asked->icon, QMessageBox::Question);
        QCOMPARE(test::fileDigest(pdf), before);
        // Triggering Add Watermark makes it the last action even though it was declined.
        QCOMPARE(window->lastAction(), RunMode::Save);
        QCOMPARE(pictureOf(runButton(*window)->icon()),
                 pictureOf(QIcon(":/shell/add-watermark.svg")));
        // The page plans are rebuilt before the question, so they exist even when the answer is
        // No.
        QVERIFY(!window->documents()[0].PageWatermarks.isEmpty());  // the plans were rebuilt

        // With backups on, Yes stamps the document and keeps the original beside it.
        settings.SetGlblBkFile = 1;
        // Backups are now on, so the question drops the warning about having no backup.
        window->applySettings(settings);
        const auto answers = answerMessageBoxes({QMessageBox::Yes, QMessageBox::No});
        action(*window, "Add Watermark")->trigger();
        QCOMPARE(answers[0]->text,
                 QStringLiteral("Do you want to add watermark on the source file?"));
        QVERIFY(answers[1]->shown);  // the end prompt
        QVERIFY(test::fileDigest(pdf) != before);
        // The backup sits beside the source as a.BAK.pdf and holds the original bytes.
        QCOMPARE(test::fileDigest(m_dir.filePath("nobackup/a.BAK.pdf")), before);
    }

    // Taking watermarks off needs documents but no ticked watermark; it asks first, and a document
    // that carries none is noted as such, not as a failure.
    void removingWatermarksNeedsDocumentsOnlyAndAsksFirst() {
        // Built with nothing ticked: removal must not need ticked watermarks, and adding must.
        auto window = makeWindow("removeask", /*ticked=*/false);
        // Shown, because the test later opens the menu bar with mouse clicks.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QAction* remove = action(*window, "Remove Watermarks");
        // Disabled while the list is empty.
        QVERIFY(!remove->isEnabled());
        // The removal is also an entry of the run button's drop-down menu.
        QVERIFY(runButton(*window)->menu()->actions().contains(remove));
        const QImage picture = pictureOf(QIcon(":/shell/remove-watermarks.svg"));
        // A null picture would make the icon comparison pass on nothing.
        QVERIFY(!picture.isNull());
        QCOMPARE(pictureOf(remove->icon()), picture);

        const QString pdf = copyOf("pysample-minimal-document.pdf", "removeask/a.pdf");
        const QByteArray before = test::fileDigest(pdf);
        window->addFiles({pdf});
        // Adding a document is enough to enable removal, while adding stays disabled for want of a
        // ticked watermark.
        QVERIFY(remove->isEnabled());
        QVERIFY(!action(*window, "Add Watermark")->isEnabled());

        auto asked = answerMessageBox(QMessageBox::No);
        // Reached through the Action menu of the menu bar, as a user does.
        clickActionMenuEntry(*window, remove);
        QVERIFY(asked->shown);
        QCOMPARE(asked->text,
                 QStringLiteral("Remove the watermarks Vellora added from all documents in the "
                                "list, without backup?\n\nYou can set the backup options in "
                                "Settings."));
        QCOMPARE(asked->icon, QMessageBox::Question);
        // Declining leaves the Information cell empty.
        QCOMPARE(informationText(*window, 0), QString());
        // The run button takes on the removal's picture even though the removal was declined.
        QCOMPARE(pictureOf(runButton(*window)->icon()), picture);

        // Run... repeats the removal.
        const auto answers = answerMessageBoxes({QMessageBox::Yes, QMessageBox::No});
        // Run... now repeats the removal: Yes to its question, No to opening the folder.
        QTest::mouseClick(runButton(*window), Qt::LeftButton);
        QVERIFY(answers[1]->shown);
        // A document that carries no watermark counts as having none to remove, not as a failure.
        QCOMPARE(answers[1]->text, QStringLiteral("Removing watermarks finished.\n\n"
                                                  "Watermarks removed: 0\n"
                                                  "No watermarks to remove: 1\nFailed: 0\n\n"
                                                  "Do you want to open the directory?"));
        QCOMPARE(informationText(*window, 0), QStringLiteral("No watermarks to remove."));
        // A document with no watermark is left byte for byte.
        QCOMPARE(test::fileDigest(pdf), before);

        // With the list emptied, Run... says what is missing.
        auto cleared = answerMessageBox(QMessageBox::Yes);
        // Clearing the list asks for confirmation first, answered Yes here.
        window->documentPane()->actions().clear->trigger();
        QVERIFY(cleared->shown);
        QVERIFY(!remove->isEnabled());
        auto refused = answerMessageBox(QMessageBox::Ok);
        QTest::mouseClick(runButton(*window), Qt::LeftButton);
        // With no documents the refusal names only the documents, not the watermarks.
        QCOMPARE(refused->text, QStringLiteral("Please add the PDF documents at first."));
        QCOMPARE(refused->icon, QMessageBox::Warning);
    }

    // Stamped twice with replacing on, a document carries its watermark once; Remove Watermarks
    // from the menu then takes it off, whatever is ticked, and leaves a document without any as
    // it was.
    void removeWatermarksTakesOffWhatAddWatermarkStamped() {
        // Stamping twice with replacement on, then removing, must restore the page as it was.
        auto window = makeWindow("remove");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Replacement is switched on for this window.
        ExtendedSettings extended = window->extendedSettings();
        extended.replaceSameName = true;
        window->applyExtendedSettings(extended);
        // The text stamp lies flat, so that the text layer shows each copy whole.
        WatermarkLibrary& library = window->library();
        // Only the text watermark is flattened; the other kinds are left as they are.
        for (int row = 0; row < library.size(); ++row) {
            CWatermarkData w = library.at(row);
            if (!w.pText()) continue;
            w.pText()->Rotation = 0;
            library.replace(row, std::move(w));
        }
        const QString stamped = copyOf("pysample-pdflatex-4-pages.pdf", "remove/stamped.pdf");
        // Page 1 rendered before any stamping, compared pixel for pixel after removal.
        const QImage original = test::renderPage(stamped, 1).image();
        window->addFiles({stamped});
        // Each pass answers Yes to stamping in place and No to opening the folder.
        for (int pass = 0; pass < 2; ++pass) {
            const auto answers = answerMessageBoxes({QMessageBox::Yes, QMessageBox::No});
            action(*window, "Add Watermark")->trigger();
            QVERIFY(answers[1]->shown);
        }
        QCOMPARE(informationText(*window, 0), runtext::kSucceeded);
        // The four-page document carries the word four times: one copy per page after two passes.
        QCOMPARE(test::pdfRawText(stamped).count("CONFIDENTIAL"), 4);

        const QString plain = copyOf("pysample-minimal-document.pdf", "remove/plain.pdf");
        const QByteArray plainBefore = test::fileDigest(plain);
        window->addFiles({plain});
        // Every watermark unticked: removal must not depend on what is ticked.
        for (int row = 0; row < library.size(); ++row) library.setTick(row, false);
        const auto answers = answerMessageBoxes({QMessageBox::Yes, QMessageBox::No});
        clickActionMenuEntry(*window, action(*window, "Remove Watermarks"));
        QVERIFY(answers[1]->shown);
        // The stamped document's row reports a removal.
        QCOMPARE(informationText(*window, 0), QStringLiteral("Succeeded to remove watermarks!"));
        // The plain document's row reports nothing to remove.
        QCOMPARE(informationText(*window, 1), QStringLiteral("No watermarks to remove."));
        QCOMPARE(answers[1]->text, QStringLiteral("Removing watermarks finished.\n\n"
                                                  "Watermarks removed: 1\n"
                                                  "No watermarks to remove: 1\nFailed: 0\n\n"
                                                  "Do you want to open the directory?"));
        // After removal the text layer no longer holds the stamp.
        QVERIFY(!test::pdfText(stamped).contains("CONFIDENTIAL"));
        // The rendered page matches the one taken before the first stamp.
        QCOMPARE(test::renderPage(stamped, 1).image(), original);
        // qpdf's structural check must pass on the rewritten file.
        QVERIFY(test::qpdfCheck(stamped).ok());
        QCOMPARE(test::fileDigest(plain), plainBefore);
    }

    // Whether a watermark stamped again replaces itself is kept in "Vellora.ini", beside the
    // signature setting, and set on the General page of the settings.
    void replacingWatermarksIsASettingOfVelloraIni() {
        // Replacement is off unless the extended settings file turns it on.
        auto window = makeWindow("replace");
        QVERIFY(!window->extendedSettings().replaceSameName);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // First ticks the option, then unticks it, each time through the Settings sheet.
        for (bool tick : {true, false}) {
            // Starts as the opposite of the target, since the box is expected to show the old
            // value.
            bool shownTicked = !tick;
            // Captured by reference, which is fine because the Settings action returns only after
            // the sheet closes.
            test::onNextModal([&](QWidget* sheet) {
                for (QCheckBox* box : sheet->findChildren<QCheckBox*>()) {
                    if (box->text() != "Replace watermarks of the same name") continue;
                    shownTicked = box->isChecked();
                    // Clicked near its left end, where the check indicator sits, and not at its
                    // centre.
                    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
                }
                QTest::mouseClick(
                    sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                    Qt::LeftButton);
            });
            action(*window, "Settings")->trigger();
            QCOMPARE(shownTicked, !tick);
            QCOMPARE(window->extendedSettings().replaceSameName, tick);
            // The option lives in the extended settings file, not in RunVar.ini.
            const QString file = window->dataFolder().extendedSettingsFile();
            // Stored as "1" or "0".
            QCOMPARE(IniFile(file).readString("General", "ReplaceSameName"),
                     QString::number(int(tick)));
            // A window opened later reads it back.
            QCOMPARE(ui::MainWindow(window->dataFolder()).extendedSettings().replaceSameName, tick);
        }
    }

    // A name not ending in ".lis" gets the extension added, not swapped: "mylist.txt" becomes
    // "mylist.txt.lis".
    void exportListAddsTheExtensionAndImportBringsTheListBack() {
        auto window = makeWindow("lists");
        window->addFiles({copyOf("pysample-minimal-document.pdf", "lists/a.pdf"),
                          copyOf("pysample-libreoffice-writer-password.pdf", "lists/b.pdf")});
        // Snapshot of the list as added, to compare with what the import brings back.
        const CPDFDocmentsList listed = window->documents();

        auto typed = answerFileDialog(m_dir.filePath("lists/mylist.txt"));
        action(*window, "Export List")->trigger();
        QVERIFY(*typed);
        QVERIFY(QFile::exists(m_dir.filePath("lists/mylist.txt.lis")));
        QVERIFY(!QFile::exists(m_dir.filePath("lists/mylist.txt")));
        // A name with no extension becomes "mylist.lis".
        auto plain = answerFileDialog(m_dir.filePath("lists/mylist"));
        action(*window, "Export List")->trigger();
        QVERIFY(QFile::exists(m_dir.filePath("lists/mylist.lis")));

        auto fresh = makeWindow("lists2");
        // A fresh window has no documents, so export is disabled.
        QVERIFY(!action(*fresh, "Export List")->isEnabled());
        // The import must announce the new list once.
        QSignalSpy refreshed(fresh.get(), &ui::MainWindow::documentsChanged);
        auto chosen = answerFileDialog(m_dir.filePath("lists/mylist.txt.lis"));
        action(*fresh, "Import List")->trigger();
        QCOMPARE(refreshed.size(), 1);
        QCOMPARE(fresh->documents().size(), listed.size());
        // File paths come back as exported, row for row.
        QCOMPARE(fresh->documents()[1].FilePath, listed[1].FilePath);
        QVERIFY(action(*fresh, "Export List")->isEnabled());
    }

    // A list file may pair FileIsLock=0 with a password: the row says "Locked", never the
    // password, in its cell or its tooltip.
    void anImportedListNeverShowsAPassword() {
        // A record pairs a password with FileIsLock=0 to check that the password is never shown.
        CPDFDocmentsData record;
        record.FileName = "b.pdf";
        record.FilePath = copyOf("pysample-libreoffice-writer-password.pdf", "secret/b.pdf");
        record.FilePassword = "s3cret-pass";
        record.FileIsLock = 0;
        const QString list = m_dir.filePath("secret/with-password.lis");
        // Written through the export routine, so the password is in the list file.
        QVERIFY(ExportDocumentList({record}, list));

        auto window = makeWindow("secret");
        auto chosen = answerFileDialog(list);
        action(*window, "Import List")->trigger();
        QVERIFY(*chosen);
        QCOMPARE(window->documents().size(), 1);
        // The view's model, read as the user sees it.
        const QAbstractItemModel* rows = window->findChild<ui::DocumentListView*>()->model();
        // Every column, both as displayed text and as tooltip.
        for (int column = 0; column < rows->columnCount(); ++column) {
            for (int role : {int(Qt::DisplayRole), int(Qt::ToolTipRole)}) {
                QVERIFY(!rows->index(0, column).data(role).toString().contains("s3cret"));
            }
        }
        // Column 3 shows "Locked" even though the stored record says unlocked.
        QCOMPARE(rows->index(0, 3).data().toString(), QStringLiteral("Locked"));
    }

    // A list's stored page counts may be anything: the Pages column shows the count each
    // document has once it is read (off the window's thread), never the stored one.
    void importedPageCountsAreTheDocumentsOwn() {
        // A hand-written list stores a negative page count and the largest int, neither of them
        // true.
        auto window = makeWindow("counts");
        const QString one = copyOf("pysample-minimal-document.pdf", "counts/one.pdf");
        const QString four = copyOf("pysample-pdflatex-4-pages.pdf", "counts/four.pdf");
        QFile list(m_dir.filePath("counts/claims.lis"));
        QVERIFY(list.open(QIODevice::WriteOnly));
        // Written as raw text so the stored counts can hold values that an export would not.
        list.write("[Main]\nFileCount=2\n[FileList0]\nFileName=one.pdf\nFilePath=" + one.toUtf8() +
                   "\nFilePageCount=-5\nFileIsLock=1\n[FileList1]\n" +
                   "FileName=four.pdf\nFilePath=" + four.toUtf8() +
                   "\nFilePageCount=2147483647\nFileIsLock=1\n");
        list.close();

        auto chosen = answerFileDialog(list.fileName());
        action(*window, "Import List")->trigger();
        QVERIFY(*chosen);
        const QAbstractItemModel* rows =
            window->findChild<ui::DocumentListPane*>()->listView()->model();
        // Column 4 is the Pages column.
        auto pages = [rows](int row) { return rows->index(row, 4).data().toString(); };
        QCOMPARE(rows->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            // Even before the real counts arrive, the stored values are never shown.
            QVERIFY(pages(row) != "-5" && pages(row) != "2147483647");
        }
        // Counts are read off the window's thread, so QTRY retries until the cell changes or the
        // timeout passes.
        QTRY_COMPARE(pages(0), QString("1"));
        QTRY_COMPARE(pages(1), QString("4"));
        // The document data takes the counted value too, not just the cell.
        QCOMPARE(window->documents()[1].FilePageCount, 4);
    }

    // A library written by a newer version: the window shows what it understands, and closing
    // it (which writes the file afresh) keeps the rest as it was.
    void closingKeepsTheWatermarksItDidNotUnderstand() {
        // RunVar.ini declares three watermarks but holds two it can read, one of type 9 it cannot,
        // and sections beyond the count.
        const QString data = m_dir.filePath("newer-data");
        QDir().mkpath(data);
        QFile library(data + "/RunVar.ini");
        QVERIFY(library.open(QIODevice::WriteOnly));
        // Section 3 lies past FileCount=3 and section "06" has an odd name; both are expected to
        // be kept untouched.
        library.write(
            "[Main]\nFileCount=3\nFormatVersion=7\n"
            "[WatermarkList0]\nWMType=9\nWMName=Hologram\nHoloWMDepth=3\n"
            "[WatermarkList1]\nWMType=4\nWMName=Box\nShapeWMName=Box\nShapeWMGlow=2\n"
            "[WatermarkList2]\nWMType=0\nWMName=Text\nTextWMName=Text\n"
            "[WatermarkList3]\nWMType=0\nWMName=Left over\n"
            "[WatermarkList06]\nWMType=0\nWMName=Odd\n"
            "[Setting]\nSetFutureOption=on\n");
        library.close();
        // Built directly, without makeWindow, so this RunVar.ini is not overwritten.
        auto window = std::make_unique<ui::MainWindow>(DataFolder::at(data));
        window->show();
        // Box (type 4) and Text (type 0) are understood; Hologram (type 9) is not shown.
        QCOMPARE(window->watermarks().size(), 2);
        // Box comes first because the unknown Hologram before it is skipped.
        QCOMPARE(window->watermarks()[0].WMName, QStringLiteral("Box"));

        // Closing asks first; Yes lets the window close and write the file.
        auto quit = answerMessageBox(QMessageBox::Yes);
        window->close();
        QVERIFY(quit->shown);
        QVERIFY(!window->isVisible());
        const IniFile saved(data + "/RunVar.ini");
        // FileCount stays 3: the two understood watermarks plus the kept Hologram.
        QCOMPARE(saved.readInt("Main", "FileCount", -1), 3);
        QCOMPARE(saved.readInt("Main", "FormatVersion", -1), 7);
        // The understood watermarks are written first, so Box moves from section 1 to section 0
        // with its unknown key kept.
        QCOMPARE(saved.readString("WatermarkList0", "WMName"), QStringLiteral("Box"));
        QCOMPARE(saved.readInt("WatermarkList0", "ShapeWMGlow", -1), 2);
        // Hologram moves to section 2 with its lines exactly as read.
        QCOMPARE(saved.sectionLines("WatermarkList2"),
                 QStringList({"WMType=9", "WMName=Hologram", "HoloWMDepth=3"}));
        // Sections outside the count stay as they were.
        QCOMPARE(saved.readString("WatermarkList3", "WMName"), QStringLiteral("Left over"));
        QCOMPARE(saved.readString("WatermarkList06", "WMName"), QStringLiteral("Odd"));
        // Unknown setting keys are kept.
        QCOMPARE(saved.readString("Setting", "SetFutureOption"), QStringLiteral("on"));
    }

    // A second close while the quit question shows must neither stack a second question nor close
    // the window.
    void aSecondCloseRequestDuringTheQuestionIsIgnored() {
        auto window = makeWindow("close");
        window->show();
        int questions = 0;
        bool secondIgnored = false;
        // Runs inside the first question's modal loop.
        test::onNextModal([&](QWidget* modal) {
            ++questions;
            window->close();  // a second request while the question shows
            // Gives a second question time to appear if one were going to.
            QTest::qWait(50);
            // Still the same modal widget means no second question was stacked over it.
            secondIgnored = QApplication::activeModalWidget() == modal;
            auto* box = qobject_cast<QMessageBox*>(modal);
            // No keeps the window open.
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        });
        window->close();
        QVERIFY(test::waitUntil([&] { return questions == 1; }));
        QVERIFY(secondIgnored);
        QVERIFY(window->isVisible());

        // The second attempt is answered Yes.
        auto quit = answerMessageBox(QMessageBox::Yes);
        window->close();
        QCOMPARE(quit->text, QStringLiteral("Are you sure you want to quit the program?"));
        QVERIFY(!window->isVisible());
        // Closing writes the settings and the library, with its "Confidential" watermark, to the
        // data folder's RunVar.ini.
        QFile saved(window->dataFolder().runVariablesFile());
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        QVERIFY(text.contains("[Setting]"));
        QVERIFY(text.contains("WMName=Confidential"));
    }

    // Setting changes ask for a preview redraw only when the scaling setting shows, and they keep
    // the start-at-login entry in step.
    void settingsRedrawThePreviewOnlyWhenTheScalingShowsAndSetTheStartAtLogin() {
        auto window = makeWindow("settings");
        window->addFiles({copyOf("pysample-minimal-document.pdf", "settings/a.pdf")});
        // The user clicks the document: the preview shows it.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        QAbstractItemView* rows = window->documentPane()->listView();
        const QRect row = rows->visualRect(rows->model()->index(0, 0));
        // Clicking the row makes it the current document, so the preview has something to show.
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {}, row.center());
        QCOMPARE(window->documentPane()->currentDocument(), 0);
        // Counts the preview redraw requests from here on.
        QSignalSpy redraws(window->watermarkPane(),
                           &ui::WatermarkListPane::previewRefreshRequested);
        SSetting s = window->settings();
        s.SetGlblPageSc = 1;  // at 100 %: nothing to see
        window->applySettings(s);
        // Moved while the scaling is at 100 %: no redraw.
        s.SetGlPos = 6;
        window->applySettings(s);
        QCOMPARE(redraws.size(), 0);
        // Now scaled to 80 %, and one redraw follows.
        s.SetGlPageSc = 80;
        window->applySettings(s);
        QCOMPARE(redraws.size(), 1);

        const QString folder = autostartFolder();
        // The path of the start-at-login entry inside that folder.
        const QString entry = autostartEntryPath(folder);
        // Turning the option on writes an entry that runs this test executable.
        s.SetSaAutoRun = 1;
        window->applySettings(s);
        QVERIFY(QFile::exists(entry));
        QVERIFY(readAll(entry).contains(QCoreApplication::applicationFilePath()));
        // Replaces the entry with one for another copy at a different path.
        SetAutoRun(false, {}, folder);
        SetAutoRun(true, "/opt/other/vellora", folder);  // another copy registered first
        // Applying with the option still on leaves the other copy's entry in place.
        window->applySettings(s);
        QVERIFY(readAll(entry).contains("/opt/other/vellora"));
        s.SetSaAutoRun = 0;
        // Applied twice when off; the second call finds nothing to remove and the entry stays
        // gone.
        window->applySettings(s);
        window->applySettings(s);
        QVERIFY(!QFile::exists(entry));
    }

    // A signed document shows "Signed" in its Information cell from its addition on. Whether a
    // run may break signatures is kept in "Vellora.ini", which other copies of the program leave
    // alone, never in "RunVar.ini".
    void signedDocumentsAreNotedAndBreakingTheirSignaturesIsASettingOfItsOwnFile() {
        // A data folder with its extended settings file written beforehand, holding the option
        // plus an unknown section.
        const QString data = m_dir.filePath("signed-data");
        QDir().mkpath(data);
        QFile extended(data + "/Vellora.ini");
        QVERIFY(extended.open(QIODevice::WriteOnly));
        extended.write("[General]\nBreakSignatures=1\n[Later]\nKept=yes\n");
        extended.close();
        // Built by name "signed", so its data folder is the "signed-data" one written above.
        auto window = makeWindow("signed");
        QVERIFY(window->extendedSettings().breakSignatures);

        const QString plain = copyOf("pysample-minimal-document.pdf", "signed/plain.pdf");
        const QString signedPdf = m_dir.filePath("signed/contract.pdf");
        QString error;
        // Signs a copy; any error text is shown when this check fails.
        QVERIFY2(test::signPdfForTest(plain, signedPdf, &error), qPrintable(error));
        // The signed document is row 0 and the plain one row 1.
        window->addFiles({signedPdf, plain});
        const QAbstractItemModel* rows = window->documentPane()->listView()->model();
        // Column 5 is the Information column.
        QCOMPARE(rows->headerData(5, Qt::Horizontal).toString(), QStringLiteral("Information"));
        QCOMPARE(rows->index(0, 5).data().toString(), QStringLiteral("Signed"));
        QCOMPARE(rows->index(1, 5).data().toString(), QString());

        // The user turns it off on the General page of the settings.
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        bool wasChecked = false;
        // Finds the option by its text on the General page, records its state and clicks it, then
        // OK.
        test::onNextModal([&](QWidget* sheet) {
            for (QCheckBox* box : sheet->findChildren<QCheckBox*>()) {
                if (box->text() != "Stamp signed documents even when it breaks their signatures")
                    continue;
                wasChecked = box->isChecked();
                QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
            }
            QTest::mouseClick(sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok),
                              Qt::LeftButton);
        });
        action(*window, "Settings")->trigger();
        // The sheet showed the value read from the file.
        QVERIFY(wasChecked);
        QVERIFY(!window->extendedSettings().breakSignatures);
        const IniFile saved(data + "/Vellora.ini");
        // Written as "0", while the unknown section is kept.
        QCOMPARE(saved.readString("General", "BreakSignatures"), QStringLiteral("0"));
        QCOMPARE(saved.readString("Later", "Kept"), QStringLiteral("yes"));
        // Saving the library and settings does not copy the option into RunVar.ini.
        QVERIFY(window->saveLibraryAndSettings());
        QVERIFY(!readAll(data + "/RunVar.ini").contains("BreakSignatures"));
    }

    void helpOpensTheGuideAndTheWebCommandsTheirAddresses() {
        auto window = makeWindow("help");
        // Only URLs this test opens are counted.
        m_opened.urls.clear();
        action(*window, "Help")->trigger();
        action(*window, "Web Site")->trigger();
        action(*window, "Support E-mail")->trigger();
        // One URL per command, in the order triggered.
        QCOMPARE(m_opened.urls.size(), 3);
        QVERIFY(m_opened.urls[0].isLocalFile());
        QVERIFY(m_opened.urls[0].toLocalFile().endsWith("/help.pdf"));
        // The guide is a local file that exists.
        QVERIFY(QFile::exists(m_opened.urls[0].toLocalFile()));
        QCOMPARE(m_opened.urls[1].scheme(), QStringLiteral("https"));
        QCOMPARE(m_opened.urls[2].scheme(), QStringLiteral("mailto"));
    }

    // A private print scheduler with two raw queues receives the jobs, which are then read back.
    void printOnlySendsTheChosenPagesAndCopiesToThePrinter() {
        test::CupsTestScheduler cups;
        QVERIFY2(cups.isRunning(), qPrintable(cups.errorText()));
        // A raw queue keeps the spooled PDF as sent, so its pages and fonts can be checked.
        QVERIFY(cups.addRawQueue("office"));
        QVERIFY(cups.addRawQueue("front-desk", true));
        auto window = makeWindow("print");
        const QString pdf = copyOf("pysample-pdflatex-4-pages.pdf", "print/four.pdf");
        const QByteArray before = test::fileDigest(pdf);
        window->addFiles({pdf});

        // The user picks "office", pages 2 to 3 and two collated copies.
        bool dialogShown = false;
        // Runs inside the print dialog's modal loop.
        test::onNextModal([&](QWidget* modal) {
            dialogShown = true;
            QVERIFY(QTest::qWaitForWindowExposed(modal));
            // The print dialog's widgets are found by their object names.
            auto* printers = modal->findChild<QComboBox*>("printers");
            QVERIFY(printers->findText("office") >= 0);
            printers->setCurrentIndex(printers->findText("office"));
            // Chooses a page range instead of all pages; clicked near the radio indicator.
            QTest::mouseClick(modal->findChild<QRadioButton*>("printRange"), Qt::LeftButton, {},
                              QPoint(8, 8));
            // Each spin box's text is selected and replaced by typing.
            for (const auto& [name, value] :
                 {std::pair{"to", "3"}, {"from", "2"}, {"copies", "2"}}) {
                auto* spin = modal->findChild<QSpinBox*>(name);
                spin->selectAll();
                QTest::keyClicks(spin, value);
            }
            // Collation is on by default.
            QVERIFY(modal->findChild<QCheckBox*>("collate")->isChecked());
            for (QPushButton* b : modal->findChildren<QPushButton*>()) {
                // The button's text carries its mnemonic marker.
                if (b->text() == "&Print") QTest::mouseClick(b, Qt::LeftButton);
            }
        });
        auto end = answerMessageBox(QMessageBox::Ok);
        action(*window, "Add Watermark (Print Only)")->trigger();
        QVERIFY(dialogShown);
        QVERIFY(end->shown);
        QCOMPARE(end->text, QStringLiteral("Print PDFs finished."));
        // The end message uses the question icon although it only reports.
        QCOMPARE(end->icon, QMessageBox::Question);
        QCOMPARE(window->documents()[0].FileNote, runtext::kSucceeded);

        // Waits until both copies reach the scheduler.
        QVERIFY(cups.waitForJobs(2));
        // The first text line of page 2 of the source, to find in the printed copies.
        const QString firstLineOfPage2 = test::pdfText(pdf, 2, 2).section('\n', 0, 0);
        QVERIFY(!firstLineOfPage2.isEmpty());
        const QList<test::CupsTestJob> jobs = cups.jobs();
        // Each copy arrives as its own job.
        QCOMPARE(jobs.size(), 2);  // one per copy
        for (const test::CupsTestJob& job : jobs) {
            QCOMPARE(job.printer, QStringLiteral("office"));
            QCOMPARE(job.name, QStringLiteral("PDF-Printing"));
            const QString spooled = cups.spooledDocument(job.id);
            // Pages 2 to 3, so each job holds 2 pages.
            QCOMPARE(test::pdfPageCount(spooled), 2);
            // The stamp (diagonal, so not in the text layer's reading order) brings its font.
            QVERIFY(test::pdfFonts(spooled).join('\n').contains("Helvetica-Bold"));
            // The first printed page is the source's page 2.
            QVERIFY(test::pdfText(spooled, 1, 1).contains(firstLineOfPage2));
        }
        // Print Only stamps just what is sent and never the file.
        QCOMPARE(test::fileDigest(pdf), before);  // printing only leaves the file alone
    }

    // With no printer at all the two print actions say so and start nothing: no print dialog
    // whose Print leads to a run in which every document fails.
    void printingWithoutAPrinterSaysSoAndStartsNoRun() {
        // No queue at all, so no printer is available.
        test::CupsTestScheduler cups;  // a scheduler without any queue
        QVERIFY2(cups.isRunning(), qPrintable(cups.errorText()));
        auto window = makeWindow("noprinter");
        const QString pdf = copyOf("pysample-minimal-document.pdf", "noprinter/a.pdf");
        window->addFiles({pdf});
        const QByteArray before = test::fileDigest(pdf);
        // Both print commands must refuse in the same way.
        for (const QString command : {"Add Watermark (Print Only)", "Add Watermark and Print"}) {
            test::ShownMessage shown;
            QString otherDialog;
            // A message box is answered OK; any other dialog is noted and rejected so the test can
            // go on and then fail on it.
            test::onNextModal([&](QWidget* modal) {
                if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                    // Filled in the order of the record's fields: shown, title, text, icon,
                    // buttons.
                    shown = {true, box->windowTitle(), box->text(), box->icon(), {}};
                    QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
                } else {
                    otherDialog = modal->metaObject()->className();
                    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
                }
            });
            action(*window, command)->trigger();
            // No print dialog or run dialog may come before the refusal.
            QCOMPARE(otherDialog, QString());
            QVERIFY2(shown.shown, qPrintable(command));
            QCOMPARE(
                shown.text,
                QStringLiteral("No printer is available. Please add a printer, then print again."));
            QCOMPARE(shown.icon, QMessageBox::Warning);
            QCOMPARE(shown.title, QStringLiteral("Vellora"));
            // No run started, so the document has no result.
            QCOMPARE(window->documents()[0].FileNote, QString());
        }
        QCOMPARE(test::fileDigest(pdf), before);
        QVERIFY(cups.jobs().isEmpty());
    }

    void withoutATrayMinimisingLeavesTheWindowReachable() {
        // The test depends on the offscreen platform having no tray.
        QVERIFY(!QSystemTrayIcon::isSystemTrayAvailable());  // the offscreen desktop has none
        auto window = makeWindow("tray");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->showMinimized();
        // Minimising is asynchronous, so the test waits for it.
        QVERIFY(test::waitUntil([&] { return window->isMinimized(); }));
        QTest::qWait(20);
        // Still visible: without a tray the window is not hidden.
        QVERIFY(window->isVisible());
        // No tray icon is created.
        QVERIFY(window->findChildren<QSystemTrayIcon*>().isEmpty());
        window->showNormal();
        QVERIFY(!window->isMinimized());
    }

    // At the default size and at the smallest, the count panes show their whole texts; a long
    // name shows its start and does not widen the window.
    void statusPanesFitTheirTexts() {
        // The long name is appended with 40 'x' characters so it cannot fit in its pane.
        auto window = makeWindow("status", /*ticked=*/false);
        const QString longName =
            QStringLiteral("quarterly-report-of-the-northern-region-with-every-appendix-%1.pdf")
                .arg(QString(40, QLatin1Char('x')));
        window->addFiles({copyOf("pysample-minimal-document.pdf", "status/" + longName)});
        window->show();
        // Checked at the default screen size and at the smallest.
        for (const QSize screen : {QSize(1920, 1080), QSize(800, 600)}) {
            // Sizes and places the window for that screen.
            window->placeOnScreen(QRect(QPoint(0, 0), screen));
            QVERIFY(QTest::qWaitForWindowExposed(window.get()));
            const int width = window->width();
            const QList<QLabel*> panes = window->statusBar()->findChildren<QLabel*>();
            // Five labels: the count in the first, the selected name in the second and the
            // watermark state in the fourth.
            QCOMPARE(panes.size(), 5);
            QCOMPARE(panes[0]->text(), QStringLiteral("Total 1 Items"));
            QCOMPARE(panes[3]->text(), QStringLiteral("No Watermark(s) Checked"));
            for (int i : {0, 3}) {
                // A width at least the size hint means the text is not cut.
                QVERIFY2(panes[i]->width() >= panes[i]->sizeHint().width(),
                         qPrintable(panes[i]->text()));
            }

            auto* view = window->findChild<ui::DocumentListView*>();
            // Column 1 of row 0 is clicked to select the document.
            const QRect row = view->visualRect(view->model()->index(0, 1));
            QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, row.center());
            QCOMPARE(panes[0]->text(), QStringLiteral("1 items selected"));
            // The full name is in the label and in its tooltip, even though the label shows only
            // its start.
            QCOMPARE(panes[1]->text(), longName);
            QCOMPARE(panes[1]->toolTip(), longName);
            // Lets any resize the long name might cause take place before the width is checked.
            QTest::qWait(50);
            QCOMPARE(window->width(), width);
            QVERIFY(panes[0]->width() >= panes[0]->sizeHint().width());
            // Cleared so the next screen starts from the count text again.
            view->clearSelection();
        }
    }

    // The window takes the screen's size less 100 by 50 and is centred on it.
    void placementFollowsTheScreen() {
        auto window = makeWindow("place");
        window->placeOnScreen(QRect(1920, 0, 800, 600));
        // 800x600 gives 700x550.
        QCOMPARE(window->geometry().size(), QSize(700, 550));
        // Centred: (800 − 700) / 2 = 50 and (600 − 550) / 2 = 25, offset by the screen's origin at
        // x 1920.
        QCOMPARE(window->pos(), QPoint(1920 + 50, 25));
    }

    // The panes show the lists the window holds; a shown window that goes with a layout of its
    // document list still pending must not read the list after it is gone.
    // A window still shown when it is destroyed (the program ends on a termination signal) with a
    // layout of the document list pending: under the address sanitizer a read of the freed lists
    // ends the test.
    void aShownWindowGoesBeforeItsLists() {
        // The panes show the lists the window holds; the window is destroyed while still shown and
        // with a list layout pending.
        auto window = makeWindow("gone");
        window->addFiles({copyOf("pysample-minimal-document.pdf", "gone/a.pdf"),
                          copyOf("pysample-pdflatex-4-pages.pdf", "gone/b.pdf")});
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        // Queues a layout of the document list that is still pending when the window is destroyed
        // right after.
        window->documentPane()->refreshList();
        window.reset();
    }

  private:
    // Each window gets a data folder "<name>-data" whose RunVar.ini holds a copy of the sample
    // library with backups off, plus a folder "<name>" for its documents.
    std::unique_ptr<ui::MainWindow> makeWindow(const QString& name, bool ticked = true) {
        const QString data = m_dir.filePath(name + "-data");
        QDir().mkpath(data);
        CWatermarkList library = m_library;
        // ticked=false unticks every watermark, leaving no ticked watermark.
        if (!ticked) {
            for (CWatermarkData& w : library) w.WMOnCheck = 0;
        }
        // Default settings except backups, which stay off unless a test turns them on.
        SSetting settings;
        settings.SetGlblBkFile = 0;
        // Written before the window is built, since the window reads it on construction.
        SaveRunVariables(library, settings, data + "/RunVar.ini");
        QDir().mkpath(m_dir.filePath(name));
        return std::make_unique<ui::MainWindow>(DataFolder::at(data));
    }

    // Copies a corpus file to a path under the temporary directory and returns that path.
    QString copyOf(const QString& corpusName, const QString& target) {
        const QString path = m_dir.filePath(target);
        QDir().mkpath(QFileInfo(path).absolutePath());
        // QFile::copy does not overwrite, so any earlier copy is removed first.
        QFile::remove(path);
        QFile::copy(test::corpusFile(corpusName), path);
        // Owner read and write, so runs that stamp in place can rewrite the copy whatever the
        // corpus file's permissions.
        QFile(path).setPermissions(QFile::ReadOwner | QFile::WriteOwner);
        return path;
    }

    // Finds an action by its visible text; qFatal ends the whole run if it is missing.
    static QAction* action(ui::MainWindow& window, const QString& text) {
        for (QAction* a : window.findChildren<QAction*>()) {
            if (a->text() == text) return a;
        }
        qFatal("no action %s", qPrintable(text));
    }

    // Opens the Action menu from the menu bar and clicks the entry of `entry`, as a user does.
    static void clickActionMenuEntry(ui::MainWindow& window, QAction* entry) {
        // The menu is reached through the menu bar's "&Action" entry.
        QMenuBar* bar = window.menuBar();
        QMenu* menu = nullptr;
        for (QAction* a : bar->actions()) {
            if (a->text() == "&Action") menu = a->menu();
        }
        QVERIFY(menu);
        // Clicking the title's centre opens the menu as a user would.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        QVERIFY(test::clickMenuEntry(menu, entry));
    }

    // The Information cell of the document list's row.
    static QString informationText(ui::MainWindow& window, int row) {
        // Column 5 is the Information column.
        return window.documentPane()->listView()->model()->index(row, 5).data().toString();
    }

    // The run button is found by its accessible name; null if there is none.
    static QToolButton* runButton(ui::MainWindow& window) {
        for (QToolButton* b : window.findChildren<QToolButton*>()) {
            if (b->accessibleName() == "Run...") return b;
        }
        return nullptr;
    }

    // Empty if the file can't be read, so a missing file fails contains checks.
    static QString readAll(const QString& path) {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }
};

// The test has a session bus of its own, so that the file manager it stands in for is the only
// one, and nothing reaches the desktop of whoever runs the tests.
int main(int argc, char** argv) {
    // The daemon forks itself away and prints its address, then its pid, on two lines.
    FILE* daemon = popen("dbus-daemon --session --fork --print-address=1 --print-pid=1", "r");
    char address[512] = {0}, pid[32] = {0};
    // Both lines are needed: the address for the bus and the pid to stop the daemon at the end.
    if (!daemon || !fgets(address, sizeof address, daemon) || !fgets(pid, sizeof pid, daemon)) {
        std::fprintf(stderr, "cannot start a private dbus-daemon\n");
        return 1;
    }
    // Returns at once, because the daemon has forked away from the pipe.
    pclose(daemon);
    // fgets keeps the newline, and the address must not carry it.
    address[strcspn(address, "\n")] = 0;
    // Set before QApplication, so Qt's session bus and the connection made in initTestCase use the
    // private daemon.
    qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    int result;
    {
        // Scoped, so the test object and the application are destroyed before the daemon is
        // stopped.
        QApplication app(argc, argv);
        MainWindowTest test;
        result = QTest::qExec(&test, argc, argv);
    }
    // Stops the private daemon; the tests' result is returned unchanged.
    kill(atoi(pid), SIGTERM);
    return result;
}

#include "main_window_test.moc"
