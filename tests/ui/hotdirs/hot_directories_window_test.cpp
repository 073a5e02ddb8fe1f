/*
 * Exercises the Hot Directories window as a user would. It opens the window from the main window's
 * menu and tool bar, adds, edits and removes watched folders through the hot directory dialog, and
 * checks that each change is written to the data folder's list file. It also checks the refusals
 * the dialog shows, real PDF files arriving in a watched folder and being stamped, the log, and
 * the start mode. Every test gets its own data folder under one temporary directory, built by
 * makeWindow with a ticked library and backups off. Message boxes, file dialogs and modal dialogs
 * are answered through handlers registered before the click that opens them, so the click returns
 * once the modal is done.
 */
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "hotdirs/hot_directory.h"
#include "model/data_folder.h"
#include "model/watermark_list_store.h"
#include "settings/run_variables_file.h"
#include "settings/settings.h"
#include "support/pdf_render_check.h"
#include "support/test_paths.h"
#include "support/text_watermark_list.h"
#include "ui/hotdirs/hot_directories_window.h"
#include "ui/hotdirs/hot_directory_dialog.h"
#include "ui/hotdirs/hot_directory_log.h"
#include "ui/shell/main_window.h"
#include "ui/support/command_driving.h"
#include "ui/support/modal_answers.h"
#include "ui/support/widget_driving.h"

using namespace vellora;

namespace {

// The result text the log is expected to show for a file stamped without error.
const QString kSucceeded = QStringLiteral("Succeeded to add watermark!");

// Returns the first descendant of type T whose text matches exactly, or nullptr when none does.
// Callers use the result without a check, so a missing control fails the test there.
template <typename T>
T* withText(QWidget* root, const QString& text) {
    for (T* w : root->findChildren<T*>()) {
        if (w->text() == text) return w;
    }
    return nullptr;
}

// Finds controls by accessible name, which the dialog uses for controls that carry no text of
// their own, such as line edits.
template <typename T>
T* named(QWidget* root, const QString& name) {
    for (T* w : root->findChildren<T*>()) {
        if (w->accessibleName() == name) return w;
    }
    return nullptr;
}

// QVERIFY and QCOMPARE here return from this helper only: a failure is recorded, but the calling
// test goes on.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(data), data.size());
}

// The display text of one cell.
QString cell(QAbstractItemModel* model, int row, int column) {
    return model->index(row, column).data().toString();
}

// The folder list and the log as the window shows them.
QTreeWidget* folderList(QWidget* window) {
    // The window's first tree widget is its folder list, and its first table view shows the log.
    return window->findChild<QTreeWidget*>();
}

QAbstractItemModel* logOf(QWidget* window) {
    return window->findChild<QTableView*>()->model();
}

// Column 3 of the folder list shows the state, for instance "Stopped" or "Watching".
QString stateOf(QWidget* window, int row) {
    return folderList(window)->topLevelItem(row)->text(3);
}

// Clicks the row of the folder list, which selects it alone.
void selectRow(QWidget* window, int row) {
    QTreeWidget* list = folderList(window);
    const QRect rect = list->visualItemRect(list->topLevelItem(row));
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rect.center());
}

// The line of the log about `fileName`, once one has come; -1 when none came in time.
int waitForLogLine(QWidget* window, const QString& fileName, int timeoutMs = 90000) {
    QAbstractItemModel* log = logOf(window);
    int found = -1;
    test::waitUntil(
        [&] {
            for (int row = 0; row < log->rowCount(); ++row) {
                if (cell(log, row, ui::HotDirectoryLog::FileColumn) == fileName) found = row;
            }
            return found >= 0;
        },
        timeoutMs);
    return found;
}

// Fills the hot directory dialog as a user does, the watched folder through its Browse...
// button when it exists (typed otherwise), the rest typed; then OK. Returns what OK showed.
struct DialogEntries {
    QString in;
    QString out;  // empty: save in place
    QString done;
    QString listFile;  // empty: the ticked watermarks
    QString passwords;
    int jobs = 1;
};

std::shared_ptr<test::ShownMessage> fillAndOk(QDialog* dialog, const DialogEntries& e) {
    // An existing folder is picked through Browse..., with the file dialog answered in advance. A
    // path that does not exist is typed, which lets the refusal tests name missing folders.
    if (QFileInfo(e.in).isDir()) {
        test::answerFileDialog(e.in);
        test::click(named<QPushButton>(dialog, "Choose the watched folder"));
    } else {
        test::typeInto(named<QLineEdit>(dialog, "Watched folder:"), e.in);
    }
    if (e.out.isEmpty()) {
        test::click(withText<QRadioButton>(dialog, "Save in place (backups as the settings say)"));
    } else {
        test::click(withText<QRadioButton>(dialog, "Save into a folder"));
        test::typeInto(named<QLineEdit>(dialog, "Output folder"), e.out);
    }
    test::typeInto(named<QLineEdit>(dialog, "Move originals, once stamped, to:"), e.done);
    if (e.listFile.isEmpty()) {
        test::click(withText<QRadioButton>(dialog, "The ticked watermarks"));
    } else {
        test::click(withText<QRadioButton>(dialog, "A watermark list file"));
        test::typeInto(named<QLineEdit>(dialog, "Watermark list file"), e.listFile);
    }
    test::typeInto(named<QLineEdit>(dialog, "Passwords file:"), e.passwords);
    auto* jobs = dialog->findChild<QSpinBox*>();
    jobs->setFocus();
    // The spin's text is selected first so the typed digits replace the value instead of being
    // added to it.
    jobs->selectAll();
    QTest::keyClicks(jobs, QString::number(e.jobs));
    return test::pressOk(dialog);
}

}  // namespace

// The Hot Directories window driven as a user drives it: opened from the main window, folders
// added and changed through its dialog and kept in "HotDirectories.json", real files arriving in
// a watched folder and stamped once, the start in directories mode.
class HotDirectoriesWindowTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Points the configuration home into the temporary directory, so settings written during
        // the tests stay out of the user's own configuration.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
    }

    void theActionMenuOpensTheWindowAndAnAddedFolderStampsWhatArrives() {
        auto window = makeWindow("stamp");
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));

        // The last item of the Action menu, after a separator.
        QMenu* actionMenu = menuNamed(*window, "&Action");
        const QList<QAction*> items = actionMenu->actions();
        QAction* item = items.last();
        QCOMPARE(item->text(), QStringLiteral("Hot Diretory Mode"));
        // The entry is the menu's last action, with a separator just before it.
        QVERIFY(items[items.size() - 2]->isSeparator());
        QVERIFY(item->isEnabled());
        QMenuBar* bar = window->menuBar();
        // The menu is opened from the menu bar first, so the entry is clicked in an open menu.
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(actionMenu->menuAction()).center());
        QVERIFY(test::clickMenuEntry(actionMenu, item));
        ui::HotDirectoriesWindow* hot = window->hotDirectoriesWindow();
        QVERIFY(hot);
        QVERIFY(test::waitUntil([&] { return hot->isVisible(); }));
        QCOMPARE(hot->windowTitle(), QStringLiteral("Hot Directories"));
        QCOMPARE(folderList(hot)->topLevelItemCount(), 0);

        const QString root = m_dir.filePath("stamp");
        for (const char* folder : {"in", "out", "done"}) QDir().mkpath(root + "/" + folder);
        writeFile(root + "/marks.wlis", test::oneTextWatermarkList("HOTSTAMP", 40));
        std::shared_ptr<test::ShownMessage> refused;
        // The handler fills the dialog once it appears. refused stays null if no hot directory
        // dialog was shown, which the check after the click catches.
        test::onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<ui::HotDirectoryDialog*>(modal);
            if (dialog)
                refused = fillAndOk(
                    dialog,
                    {root + "/in", root + "/out", root + "/done", root + "/marks.wlis", {}, 2});
        });
        test::click(withText<QPushButton>(hot, "Add..."));
        QVERIFY(refused);
        QVERIFY2(!refused->shown, qPrintable(refused->text));

        // Saved at once, as the dialog had it.
        HotDirectory expected;
        expected.inFolder = root + "/in";
        expected.outFolder = root + "/out";
        expected.doneFolder = root + "/done";
        expected.watermarkListFile = root + "/marks.wlis";
        expected.jobs = 2;
        QCOMPARE(savedDirectories("stamp"), QList<HotDirectory>{expected});
        QCOMPARE(folderList(hot)->topLevelItem(0)->text(0), expected.inFolder);
        QCOMPARE(folderList(hot)->topLevelItem(0)->text(1), QStringLiteral("Save into a folder"));
        QCOMPARE(folderList(hot)->topLevelItem(0)->text(2), expected.outFolder);
        QCOMPARE(stateOf(hot, 0), QStringLiteral("Stopped"));

        // Start needs a selected row; until the folder is watched, Stop stays off.
        selectRow(hot, 0);
        QPushButton* start = withText<QPushButton>(hot, "Start");
        QPushButton* stop = withText<QPushButton>(hot, "Stop");
        QVERIFY(start->isEnabled());
        QVERIFY(!stop->isEnabled());
        test::click(start);
        QCOMPARE(stateOf(hot, 0), QStringLiteral("Watching"));
        QVERIFY(!start->isEnabled());
        QVERIFY(stop->isEnabled());

        QVERIFY(QFile::copy(test::corpusFile("pysample-minimal-document.pdf"),
                            root + "/in/arrived.pdf"));
        // The log waits up to 90 seconds for the copied file's line.
        const int line = waitForLogLine(hot, "arrived.pdf");
        QVERIFY2(line >= 0, "the file never showed in the log");
        QAbstractItemModel* log = logOf(hot);
        QCOMPARE(cell(log, line, ui::HotDirectoryLog::ResultColumn), kSucceeded);
        QCOMPARE(cell(log, line, ui::HotDirectoryLog::OutputColumn), root + "/out/arrived.pdf");
        QVERIFY(test::pdfText(root + "/out/arrived.pdf").contains("HOTSTAMP"));
        // The original is moved unstamped to the done folder, and only the copy in the output
        // folder carries the stamp.
        QVERIFY(QFile::exists(root + "/done/arrived.pdf"));
        QVERIFY(!QFile::exists(root + "/in/arrived.pdf"));
        QVERIFY(!test::pdfText(root + "/done/arrived.pdf").contains("HOTSTAMP"));

        // Closed, the window's folders are still watched; the tool bar's button brings it back.
        test::click(hot->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Close));
        QVERIFY(!hot->isVisible());
        QVERIFY(QFile::copy(test::corpusFile("pysample-pdflatex-4-pages.pdf"),
                            root + "/in/second.pdf"));
        QVERIFY(test::waitUntil([&] { return QFile::exists(root + "/done/second.pdf"); }, 90000));
        QVERIFY(test::pdfText(root + "/out/second.pdf", 1, 1).contains("HOTSTAMP"));
        auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
        QAction* button = nullptr;
        for (QAction* a : toolBar->actions()) {
            if (a->text() == QStringLiteral("Hot Directory Mode")) button = a;
        }
        QVERIFY(button);
        test::clickToolBarButton(toolBar, button);
        QVERIFY(test::waitUntil([&] { return hot->isVisible(); }));
        // The second file was already handled before the window reopened, so its line is looked
        // for without waiting. It comes after the first file's line, which shows that the log was
        // kept while the window was hidden.
        const int second = waitForLogLine(hot, "second.pdf", 0);
        QVERIFY(second > line);
        QCOMPARE(cell(log, second, ui::HotDirectoryLog::ResultColumn), kSucceeded);

        test::click(stop);
        QCOMPARE(stateOf(hot, 0), QStringLiteral("Stopped"));
        // Stopping adds a log line whose result is "Stopped".
        QCOMPARE(cell(log, log->rowCount() - 1, ui::HotDirectoryLog::ResultColumn),
                 QStringLiteral("Stopped"));
        // Stopped, nothing more is taken.
        QVERIFY(
            QFile::copy(test::corpusFile("pysample-minimal-document.pdf"), root + "/in/late.pdf"));
        // 2.5 seconds pass with the folder stopped, and the late file must still sit unstamped in
        // the watched folder.
        QTest::qWait(2500);
        QVERIFY(QFile::exists(root + "/in/late.pdf"));
        QVERIFY(!QFile::exists(root + "/out/late.pdf"));
    }

    // The tool bar carries the button between Run... and Help, each after a separator.
    void theToolBarHasTheButtonBetweenRunAndHelp() {
        auto window = makeWindow("toolbar");
        auto* toolBar = window->findChild<QToolBar*>(QStringLiteral("mainToolBar"));
        QStringList shown;
        for (QAction* a : toolBar->actions()) {
            shown << (a->isSeparator() ? QStringLiteral("|") : a->text());
        }
        // Separators are recorded as "|". The action between the first two separators has empty
        // text.
        QCOMPARE(shown, QStringList({"Settings", "|", "", "|", "Hot Directory Mode", "|", "Help"}));
    }

    void theDialogRefusesWhatCannotBeWatched_data() {
        QTest::addColumn<QString>("in");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("listFile");
        QTest::addColumn<QString>("passwords");
        QTest::addColumn<QString>("said");
        const QString root = m_dir.filePath("refuse");
        // Each row gives one reason the folder cannot be watched and the words its message must
        // contain. Rows leave the done folder empty.
        QTest::newRow("no such folder") << root + "/missing" << root + "/out" << QString()
                                        << QString() << "the watched folder does not exist";
        // The output path ends in a slash and is still taken as the watched folder, so the
        // comparison does not depend on a trailing slash.
        QTest::newRow("output into the watched folder")
            << root + "/in" << root + "/in/" << QString() << QString()
            << "the output folder is the watched folder";
        QTest::newRow("no such output folder") << root + "/in" << root + "/nowhere" << QString()
                                               << QString() << "the output folder does not exist";
        // The dialog is told that root/watched/ is already watched elsewhere, so adding
        // root/watched is refused.
        QTest::newRow("already watched")
            << root + "/watched" << root + "/out" << QString() << QString()
            << "another hot directory watches this folder already";
        // The permissions set below let the group read this file, and the dialog refuses that.
        QTest::newRow("passwords others may read")
            << root + "/in" << root + "/out" << QString() << root + "/open-passwords"
            << "may be read by others than its owner (chmod 600 it)";
        // This list is a copy of a one-watermark list with WMOnCheck turned from 1 to 0, so
        // nothing in it is ticked.
        QTest::newRow("a list without ticked watermarks")
            << root + "/in" << root + "/out" << root + "/unticked.wlis" << QString()
            << "no watermark is ticked in " + root + "/unticked.wlis";
        // A passwords file given as the list file is not read as a watermark list.
        QTest::newRow("a file that is not a watermark list")
            << root + "/in" << root + "/out" << root + "/open-passwords" << QString()
            << root + "/open-passwords is not a watermark list file";
    }

    // OK refuses with what stops the folder from being watched, and the dialog stays open.
    void theDialogRefusesWhatCannotBeWatched() {
        QFETCH(QString, in);
        QFETCH(QString, out);
        QFETCH(QString, listFile);
        QFETCH(QString, passwords);
        QFETCH(QString, said);
        const QString root = m_dir.filePath("refuse");
        // The folders and files are rebuilt for every row, which each test row needs because
        // mkpath and writeFile simply redo the same work.
        for (const char* folder : {"in", "out", "watched"}) QDir().mkpath(root + "/" + folder);
        writeFile(root + "/open-passwords", "secret\n");
        QFile::setPermissions(root + "/open-passwords",
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        writeFile(root + "/unticked.wlis",
                  test::oneTextWatermarkList("X", 20).replace("WMOnCheck=1", "WMOnCheck=0"));
        CWatermarkList library = tickedLibrary();

        // The third argument lists folders other hot directories already watch.
        ui::HotDirectoryDialog dialog(HotDirectory{}, library, {root + "/watched/"});
        QVERIFY(test::showActive(&dialog));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Hot Directory"));
        // The jobs count is 1 and the done folder is left empty.
        auto shown = fillAndOk(&dialog, {in, out, {}, listFile, passwords, 1});
        QVERIFY(shown->shown);
        QCOMPARE(shown->title, QStringLiteral("Vellora"));
        QCOMPARE(shown->icon, QMessageBox::Warning);
        // Every refusal opens with the same line, followed by the reason.
        QVERIFY2(shown->text.startsWith("This folder cannot be watched:\n"),
                 qPrintable(shown->text));
        QVERIFY2(shown->text.contains(said), qPrintable(shown->text));
        QVERIFY(dialog.isVisible());
    }

    // Each change is saved to "HotDirectories.json" at once; another window of the same data
    // folder shows what it holds, and edits and removes it.
    void changesAreSavedAtOnceAndReadBack() {
        const QString root = m_dir.filePath("config");
        for (const char* folder : {"in", "other", "error"}) QDir().mkpath(root + "/" + folder);
        writeFile(root + "/passwords", "secret\n");
        // Owner-only read and write is what lets this passwords file pass the permission check.
        QFile::setPermissions(root + "/passwords", QFile::ReadOwner | QFile::WriteOwner);
        HotDirectory inPlace;
        inPlace.inFolder = root + "/in";
        inPlace.action = HotDirectory::Action::SaveInPlace;
        inPlace.passwordsFile = root + "/passwords";
        inPlace.jobs = 3;
        {
            auto window = makeWindow("config");
            window->showHotDirectories();
            ui::HotDirectoriesWindow* hot = window->hotDirectoriesWindow();
            std::shared_ptr<test::ShownMessage> refused;
            test::onNextModal([&](QWidget* modal) {
                if (auto* dialog = qobject_cast<ui::HotDirectoryDialog*>(modal))
                    refused = fillAndOk(dialog, {root + "/in", {}, {}, {}, root + "/passwords", 3});
            });
            test::click(withText<QPushButton>(hot, "Add..."));
            QVERIFY(refused && !refused->shown);
            QCOMPARE(savedDirectories("config"), QList<HotDirectory>{inPlace});
            QCOMPARE(folderList(hot)->topLevelItem(0)->text(1), QStringLiteral("Save in place"));
        }

        // keepData keeps the list file written by the first window, so this window starts from
        // what was saved.
        auto window = makeWindow("config", /*keepData=*/true);
        window->showHotDirectories();
        ui::HotDirectoriesWindow* hot = window->hotDirectoriesWindow();
        QCOMPARE(hot->directories(), QList<HotDirectory>{inPlace});

        // The dialog shows the entry as saved; what is changed in it is saved.
        selectRow(hot, 0);
        bool shownAsSaved = false;
        test::onNextModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<ui::HotDirectoryDialog*>(modal);
            if (!dialog) return;
            // The check is made before anything is changed, so it shows the dialog as loaded from
            // the saved entry.
            shownAsSaved =
                withText<QRadioButton>(dialog, "Save in place (backups as the settings say)")
                    ->isChecked() &&
                withText<QRadioButton>(dialog, "The ticked watermarks")->isChecked() &&
                dialog->findChild<QSpinBox*>()->value() == 3 &&
                named<QLineEdit>(dialog, "Passwords file:")->text() == inPlace.passwordsFile;
            test::typeInto(named<QLineEdit>(dialog, "Move files that fail to:"), root + "/error");
            test::pressOk(dialog);
        });
        test::click(withText<QPushButton>(hot, "Edit..."));
        QVERIFY(shownAsSaved);
        HotDirectory edited = inPlace;
        edited.errorFolder = root + "/error";
        QCOMPARE(savedDirectories("config"), QList<HotDirectory>{edited});
        QCOMPARE(hot->directories(), QList<HotDirectory>{edited});

        // Removing asks first; No keeps the folder.
        auto no = test::answerNextMessageBox(QMessageBox::No);
        test::click(withText<QPushButton>(hot, "Remove"));
        QVERIFY(no->shown);
        QCOMPARE(no->icon, QMessageBox::Question);
        QCOMPARE(savedDirectories("config").size(), 1);
        auto yes = test::answerNextMessageBox(QMessageBox::Yes);
        test::click(withText<QPushButton>(hot, "Remove"));
        QVERIFY(yes->shown);
        QVERIFY(savedDirectories("config").isEmpty());
        QCOMPARE(folderList(hot)->topLevelItemCount(), 0);
    }

    // A list file the window cannot read is left as it is: the window says so and changes
    // nothing.
    void anUnreadableListIsLeftAlone() {
        auto window = makeWindow("broken");
        // makeWindow has already created the broken-data folder, so the file can be written there
        // directly.
        const QString file = m_dir.filePath("broken-data/HotDirectories.json");
        writeFile(file, "{ not a list");
        window->showHotDirectories();
        ui::HotDirectoriesWindow* hot = window->hotDirectoriesWindow();
        auto* notice = hot->findChild<QFrame*>("notice");
        QVERIFY(notice->isVisible());
        bool said = false;
        for (QLabel* label : notice->findChildren<QLabel*>())
            said |= label->text().startsWith("The hot directories cannot be read:");
        QVERIFY(said);
        // The window refuses to add folders rather than overwrite a list it could not read; the
        // file's bytes stay unchanged.
        QVERIFY(!withText<QPushButton>(hot, "Add...")->isEnabled());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), QByteArray("{ not a list"));
    }

    // While `vellora-cli watch` holds the data folder's journal, the window says so and watches
    // nothing; once it has ended, Start watches.
    void aFolderWatchedByAnotherProcessIsNotWatchedHere() {
        auto window = makeWindow("locked");
        const QString root = m_dir.filePath("locked");
        for (const char* folder : {"in", "out", "cli-in", "cli-out"})
            QDir().mkpath(root + "/" + folder);
        writeFile(root + "/marks.wlis", test::oneTextWatermarkList("HOTSTAMP", 40));
        HotDirectory d;
        d.inFolder = root + "/in";
        d.outFolder = root + "/out";
        d.watermarkListFile = root + "/marks.wlis";
        QString error;
        // The list is written directly, bypassing the window, so the window finds one folder when
        // it opens.
        QVERIFY(saveHotDirectories(m_dir.filePath("locked-data/HotDirectories.json"), {d}, error));

        QProcess cli;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELLORA_DATA_FOLDER"), m_dir.filePath("locked-data"));
        cli.setProcessEnvironment(env);
        // The command line process runs on the same data folder through VELLORA_DATA_FOLDER, but
        // on folders of its own.
        cli.start(test::cliPath(), {"watch", "--in", root + "/cli-in", "--out", root + "/cli-out",
                                    "--watermarks", root + "/marks.wlis"});
        QByteArray said;
        QVERIFY(test::waitUntil(
            [&] {
                // readAllStandardError drains what has arrived so far, so the text is gathered
                // across polls until "watching" shows.
                said += cli.readAllStandardError();
                return said.contains("watching");
            },
            60000));

        window->showHotDirectories();
        ui::HotDirectoriesWindow* hot = window->hotDirectoriesWindow();
        auto* notice = hot->findChild<QFrame*>("notice");
        // The notice stays hidden until Start is tried; only then does the window find the data
        // folder held by the other process.
        QVERIFY(!notice->isVisible());
        selectRow(hot, 0);
        test::click(withText<QPushButton>(hot, "Start"));
        QVERIFY(notice->isVisible());
        QString text;
        for (QLabel* label : notice->findChildren<QLabel*>()) text += label->text();
        QVERIFY2(text.contains("another Vellora process is watching the hot directories of this "
                               "data folder"),
                 qPrintable(text));
        QVERIFY(!hot->isWatching(0));
        QCOMPARE(stateOf(hot, 0), QStringLiteral("Stopped"));

        cli.terminate();
        // Once the other process has ended with exit code 0, a second Start succeeds and the
        // notice goes away.
        QVERIFY(cli.waitForFinished(60000));
        QCOMPARE(cli.exitCode(), 0);
        test::click(withText<QPushButton>(hot, "Start"));
        QVERIFY(hot->isWatching(0));
        QVERIFY(!notice->isVisible());
        QCOMPARE(stateOf(hot, 0), QStringLiteral("Watching"));
    }

    void directoriesModeOpensTheWindowWatching_data() {
        QTest::addColumn<int>("mode");
        QTest::addColumn<int>("minimised");
        // Mode 0 is batch mode and 1 is directories mode. The second column asks for a minimised
        // window.
        QTest::newRow("batch mode") << 0 << 1;
        QTest::newRow("directories mode") << 1 << 0;
        QTest::newRow("directories mode, minimised") << 1 << 1;
    }

    // The start in directories mode: the window opens (minimised when asked: the offscreen
    // desktop has no notification area, so a minimised window) and every folder is watched.
    void directoriesModeOpensTheWindowWatching() {
        QFETCH(int, mode);
        QFETCH(int, minimised);
        // A name per row, for instance "mode11", gives each row a data folder of its own.
        const QString name = QStringLiteral("mode%1%2").arg(mode).arg(minimised);
        const QString root = m_dir.filePath(name);
        for (const char* folder : {"a", "b", "out"}) QDir().mkpath(root + "/" + folder);
        QList<HotDirectory> directories;
        for (const char* folder : {"a", "b"}) {
            HotDirectory d;
            d.inFolder = root + "/" + folder;
            d.outFolder = root + "/out";
            directories << d;
        }
        SSetting settings;
        settings.SetSaModeRd = mode;
        settings.SetSaMinimized = minimised;
        // The settings are passed in, so the start mode is written to the new data folder before
        // the window reads it.
        auto window = makeWindow(name, false, settings);
        QString error;
        QVERIFY(saveHotDirectories(m_dir.filePath(name + "-data/HotDirectories.json"), directories,
                                   error));
        window->show();
        // The start mode is applied only after show.
        window->applyStartMode();

        ui::HotDirectoriesWindow* hot = window->hotDirectoriesWindow();
        if (mode == 0) {
            // In batch mode no hot directories window is created at all.
            QVERIFY(!hot);
            return;
        }
        QVERIFY(hot);
        QVERIFY(test::waitUntil([&] { return hot->isVisible(); }));
        QCOMPARE(hot->isMinimized(), minimised == 1);
        // Directories mode starts watching every saved folder, both a and b here.
        QVERIFY(hot->isWatching(0));
        QVERIFY(hot->isWatching(1));
        QCOMPARE(stateOf(hot, 1), QStringLiteral("Watching"));
    }

    // The Start-Up page shows the start mode and the box, and what is chosen there is kept in
    // the settings file and followed at the next start.
    void theStartUpPageSetsTheStartMode() {
        auto window = makeWindow("startup");
        bool boxFollowedTheMode = false;
        test::onNextModal([&](QWidget* sheet) {
            auto* tabs = sheet->findChild<QTabWidget*>();
            // Tab 1 of the settings sheet is the Start-Up page.
            test::clickTab(tabs, 1);
            auto* batch = withText<QRadioButton>(sheet, "Open the software With Batch Mode");
            auto* directories = withText<QRadioButton>(
                sheet, "Open the software With Directories Mode(Monitor Auto-Starting)");
            auto* box = withText<QCheckBox>(sheet, "Minimized Hot Directories window");
            const bool shownAsSet = batch->isVisible() && directories->isVisible() &&
                                    box->isVisible() && batch->isChecked() && !box->isEnabled();
            test::click(directories);
            boxFollowedTheMode = shownAsSet && box->isEnabled();
            test::click(box);
            test::click(sheet->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok));
        });
        for (QAction* a : window->findChildren<QAction*>()) {
            if (a->text() == QStringLiteral("Settings")) {
                a->trigger();
                break;
            }
        }
        QVERIFY(boxFollowedTheMode);
        QCOMPARE(window->settings().SetSaModeRd, 1);
        QCOMPARE(window->settings().SetSaMinimized, 1);
        // The choice reaches RunVar.ini only when saveLibraryAndSettings runs.
        QVERIFY(window->saveLibraryAndSettings());
        SSetting saved;
        LoadSettings(saved, m_dir.filePath("startup-data/RunVar.ini"));
        QCOMPARE(saved.SetSaModeRd, 1);
        QCOMPARE(saved.SetSaMinimized, 1);
        // The first window is destroyed before the next one opens on the same data folder.
        window.reset();

        auto next = makeWindow("startup", /*keepData=*/true);
        next->show();
        next->applyStartMode();
        QVERIFY(next->hotDirectoriesWindow());
        QVERIFY(next->hotDirectoriesWindow()->isMinimized());
    }

    // The log shows where each file went, and keeps its newest lines only.
    void theLogShowsWhereFilesWentAndKeepsItsNewestLines() {
        ui::HotDirectoryLog log;
        struct Case {
            const char* name;
            HotFileEvent event;
            QString shown;
        };
        // The fields, in order, are the watched folder, the file, the outcome, the result, a
        // detail, the output path and a second path to which the file was moved.
        HotFileEvent toFolder{"/in",        "/in/a.pdf", DocumentOutcome::Succeeded,
                              kSucceeded,   {},          "/out/a.pdf",
                              "/done/a.pdf"};
        HotFileEvent failed{"/in", "/in/b.pdf",   DocumentOutcome::LoadFailed, "Failed", "damaged",
                            {},    "/error/b.pdf"};
        HotFileEvent inPlaceMoved{"/in",        "/in/c.pdf", DocumentOutcome::Succeeded,
                                  kSucceeded,   {},          "/in/c.pdf",
                                  "/done/c.pdf"};
        HotFileEvent inPlaceStays{
            "/in", "/in/d.pdf", DocumentOutcome::Succeeded, kSucceeded, {}, "/in/d.pdf", {}};
        // The output column shows the output path when the file went into a folder. When the file
        // failed, it shows the moved-to path. For a file saved in place, it shows the moved-to
        // path when there is one and the file itself otherwise.
        const Case cases[] = {{"into a folder", toFolder, "/out/a.pdf"},
                              {"failed, set aside", failed, "/error/b.pdf"},
                              {"in place, moved", inPlaceMoved, "/done/c.pdf"},
                              {"in place, stays", inPlaceStays, "/in/d.pdf"}};
        for (const Case& c : cases) {
            log.addFile(c.event);
            const int row = log.rowCount() - 1;
            QCOMPARE(cell(&log, row, ui::HotDirectoryLog::FileColumn),
                     QFileInfo(c.event.file).fileName());
            QVERIFY2(cell(&log, row, ui::HotDirectoryLog::OutputColumn) == c.shown, c.name);
        }
        // Row 1, the failed file, has a tooltip that joins the result and the detail as "Failed:
        // damaged".
        QVERIFY(log.index(1, ui::HotDirectoryLog::ResultColumn)
                    .data(Qt::ToolTipRole)
                    .toString()
                    .contains("Failed: damaged"));

        // With N = kMaxLines, there are 4 + N additions in all. The oldest four are dropped, so
        // row 0 is "0.pdf" and the last row is the file numbered N - 1.
        for (int i = 0; i < ui::HotDirectoryLog::kMaxLines; ++i) {
            HotFileEvent e = toFolder;
            e.file = QStringLiteral("/in/%1.pdf").arg(i);
            log.addFile(e);
        }
        QCOMPARE(log.rowCount(), ui::HotDirectoryLog::kMaxLines);
        QCOMPARE(cell(&log, 0, ui::HotDirectoryLog::FileColumn), QStringLiteral("0.pdf"));
        QCOMPARE(cell(&log, log.rowCount() - 1, ui::HotDirectoryLog::FileColumn),
                 QStringLiteral("%1.pdf").arg(ui::HotDirectoryLog::kMaxLines - 1));
    }

  private:
    // A main window on a data folder of its own, with one ticked text watermark in the library
    // and no backups.
    std::unique_ptr<ui::MainWindow> makeWindow(const QString& name, bool keepData = false,
                                               SSetting settings = {}) {
        // Each window gets "<name>-data" under the temporary directory.
        const QString data = m_dir.filePath(name + "-data");
        // Without keepData the folder is wiped and the run variables are written afresh with
        // backups off. With keepData, the settings argument is not used.
        if (!keepData) {
            QDir(data).removeRecursively();
            QDir().mkpath(data);
            settings.SetGlblBkFile = 0;
            SaveRunVariables(tickedLibrary(), settings, data + "/RunVar.ini");
        }
        return std::make_unique<ui::MainWindow>(DataFolder::at(data));
    }

    CWatermarkList tickedLibrary() {
        const QString file = m_dir.filePath("library.wlis");
        // The library file is written once and shared by every test, which all load the same
        // single ticked watermark.
        if (!QFile::exists(file)) writeFile(file, test::oneTextWatermarkList("LIBSTAMP", 30));
        CWatermarkList library;
        QString error;
        // A load error is not checked here; a failed load shows up as an empty library.
        LoadWatermarkListFile(library, file, error);
        return library;
    }

    QList<HotDirectory> savedDirectories(const QString& name) {
        QList<HotDirectory> directories;
        QString error;
        if (!loadHotDirectories(m_dir.filePath(name + "-data/HotDirectories.json"), directories,
                                error))
            qWarning() << error;
        return directories;
    }

    static QMenu* menuNamed(ui::MainWindow& window, const QString& title) {
        for (QAction* a : window.menuBar()->actions()) {
            // Titles are compared with their ampersand, as in "&Action".
            if (a->text() == title) return a->menu();
        }
        return nullptr;
    }
};

QTEST_MAIN(HotDirectoriesWindowTest)

#include "hot_directories_window_test.moc"
