/*
 * Checks that every text the shell's windows, dialogs and controls show has gone through Qt's
 * translation. A translator installed for the whole application puts kMark before each source text
 * it is asked for. Each test then collects texts from widgets, actions, menus and message boxes,
 * and fails on any text that lacks the mark. TextCheck counts the marked texts and keeps each
 * unmarked one with the place it was found, and checkWidgetTexts fills one for a whole widget
 * tree. initTestCase installs the translator before any window is built, so texts set during
 * construction are looked up through it too.
 */
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QToolButton>
#include <QTranslator>

#include <functional>
#include <memory>

#include "model/data_folder.h"
#include "ui/common/message_boxes.h"
#include "ui/controls/display_units.h"
#include "ui/controls/opacity_slider.h"
#include "ui/controls/position_grid.h"
#include "ui/documents/password_dialog.h"
#include "ui/documents/select_folder_dialog.h"
#include "ui/hotdirs/hot_directories_window.h"
#include "ui/hotdirs/hot_directory_dialog.h"
#include "ui/shell/about_dialog.h"
#include "ui/shell/batch_run_dialog.h"
#include "ui/shell/main_window.h"
#include "ui/shell/run_warnings.h"
#include "ui/shell/settings_sheet.h"
#include "ui/shell/web_addresses.h"
#include "ui/support/modal_answers.h"

using namespace vellora;

using WidgetMaker = std::function<QWidget*()>;
// QTest::addColumn and QFETCH only accept types registered as metatypes, so the std::function
// maker must be declared here before the data rows can hold it.
Q_DECLARE_METATYPE(WidgetMaker)

namespace {

// Puts a mark before every text it is asked for: a text shown without it never went through
// the translation, so no translation could ever change it.
const QString kMark = QStringLiteral("\u00BB");

class MarkingTranslator : public QTranslator {
  public:
    // A QTranslator with nothing loaded counts as empty, but this one answers every lookup, so it
    // says it is not empty.
    bool isEmpty() const override { return false; }
    // Context, disambiguation and plural count are ignored, so every lookup is answered with the
    // same prefixed text; "Run..." comes back as kMark + "Run...".
    QString translate(const char*, const char* source, const char*, int) const override {
        return kMark + QString::fromUtf8(source);
    }
};

// Names, the maker's addresses and the like, which stay as they are in every language.
bool staysUntranslated(const QString& text) {
    // A label holding link markup is skipped as a whole, even where its visible words carry no
    // mark.
    return text == ui::kProgramCaption || text == QStringLiteral(VELLORA_COPYRIGHT) ||
           text == ui::kWebSite || text == ui::kSupportEmail ||
           text.startsWith(QStringLiteral("<a href="));
}

// The texts looked at: those that went through the translation are counted, the others kept
// with where they were found.
struct TextCheck {
    // The number of texts that carried the mark; the tests use it to prove something was actually
    // looked at.
    int marked = 0;
    QStringList unmarked;

    // Empty texts are skipped, so a widget with no tool tip or accessible name adds nothing to
    // either count.
    void operator()(const QString& where, const QString& text) {
        if (text.isEmpty() || staysUntranslated(text)) return;
        if (text.startsWith(kMark)) {
            ++marked;
        } else {
            unmarked << where + QStringLiteral(": ") + text;
        }
    }
    // QAction::toolTip falls back to the action's text when no tip was set, so an action with a
    // marked text also yields a marked tip; an empty status tip is skipped.
    void action(const QAction* action) {
        (*this)(QStringLiteral("action"), action->text());
        (*this)(QStringLiteral("action tool tip"), action->toolTip());
        (*this)(QStringLiteral("action status tip"), action->statusTip());
    }
    // Becomes the failure message, one unmarked text per line.
    QByteArray report() const { return unmarked.join(QLatin1Char('\n')).toUtf8(); }
};

// Every text on root and its children that a user reads or a screen reader says.
TextCheck checkWidgetTexts(QWidget* root) {
    TextCheck check;
    // findChildren searches recursively but leaves out root itself, so root is put at the front to
    // have its title checked too.
    QList<QWidget*> widgets = root->findChildren<QWidget*>();
    widgets.prepend(root);
    for (QWidget* w : widgets) {
        const QString kind = QString::fromLatin1(w->metaObject()->className());
        // Only top-level windows show a title, so child widgets' window titles are not looked at.
        if (w->isWindow()) check(kind + QStringLiteral(" title"), w->windowTitle());
        check(kind + QStringLiteral(" accessible name"), w->accessibleName());
        check(kind + QStringLiteral(" tool tip"), w->toolTip());
        if (auto* label = qobject_cast<QLabel*>(w)) check(kind, label->text());
        if (auto* button = qobject_cast<QAbstractButton*>(w)) check(kind, button->text());
        if (auto* box = qobject_cast<QGroupBox*>(w)) check(kind, box->title());
        if (auto* tabs = qobject_cast<QTabWidget*>(w)) {
            // Each tab label is checked separately.
            for (int i = 0; i < tabs->count(); ++i) check(kind, tabs->tabText(i));
        }
    }
    return check;
}

}  // namespace

// With a translation installed, the window shows nothing of its own that the translation
// cannot reach: menus, actions, dialogs, the texts of messages.
class TranslatedTextsTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    MarkingTranslator m_translator;

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // Any settings the windows write go under the temporary folder, not the real configuration
        // folder.
        qputenv("XDG_CONFIG_HOME", m_dir.filePath("config").toLocal8Bit());
        // Installed before any test builds a widget, so texts set in constructors are marked as
        // well.
        QVERIFY(QCoreApplication::installTranslator(&m_translator));
    }

    void theWindowsMenusActionsAndToolBar() {
        ui::MainWindow window(dataFolder("menus"));
        window.show();
        TextCheck check;
        for (QAction* menu : window.menuBar()->actions()) {
            check.action(menu);
            // Each menu-bar action carries its menu; entries that open a submenu add the submenu's
            // title.
            for (QAction* entry : menu->menu()->actions()) {
                if (entry->menu()) check(QStringLiteral("menu"), entry->menu()->title());
            }
        }
        // The window's actions and those of its panes, their tool bars, labels and lists.
        for (QAction* action : window.findChildren<QAction*>()) {
            if (!action->isSeparator()) check.action(action);
        }
        // The widget check runs on its own, and its counts and findings are merged into the action
        // check.
        const TextCheck widgets = checkWidgetTexts(&window);
        check.marked += widgets.marked;
        check.unmarked += widgets.unmarked;
        for (QToolBar* bar : window.findChildren<QToolBar*>()) {
            check(QStringLiteral("tool bar"), bar->windowTitle());
            for (QToolButton* button : bar->findChildren<QToolButton*>()) {
                check(QStringLiteral("tool button"), button->accessibleName());
                if (button->menu()) check(QStringLiteral("menu"), button->menu()->title());
            }
        }
        // Every unmarked text is listed in the failure, not just the first.
        QVERIFY2(check.unmarked.isEmpty(), check.report().constData());
        // A lower bound, so the test cannot pass because no texts were collected at all.
        QVERIFY(check.marked >= 40);  // menus, actions and their tips were all looked at
    }

    void dialogsAndControls_data() {
        QTest::addColumn<WidgetMaker>("make");
        QTest::newRow("settings sheet")
            << WidgetMaker([] { return new ui::SettingsSheet(SSetting(), ExtendedSettings()); });
        QTest::newRow("about dialog") << WidgetMaker([] { return new ui::AboutDialog; });
        QTest::newRow("batch run dialog") << WidgetMaker([] {
            // Static, so the list still exists after the lambda returns while the dialog is in
            // use.
            static CPDFDocmentsList noDocuments;
            return new ui::BatchRunDialog(noDocuments, {}, {});
        });
        QTest::newRow("position grid") << WidgetMaker([] { return new ui::PositionGrid; });
        QTest::newRow("opacity slider") << WidgetMaker([] { return new ui::OpacitySlider; });
        QTest::newRow("password dialog") << WidgetMaker(
            [] { return new ui::PasswordDialog([](const QString&) { return false; }); });
        QTest::newRow("select folder dialog")
            << WidgetMaker([] { return new ui::SelectFolderDialog; });
        // Captures this to reach dataFolder, which makes a subfolder in the test's temporary
        // folder.
        QTest::newRow("hot directories window") << WidgetMaker([this] {
            static const CWatermarkList library;
            static const SSetting settings;
            return new ui::HotDirectoriesWindow(dataFolder("hot"), library, settings);
        });
        QTest::newRow("hot directory dialog") << WidgetMaker([] {
            static const CWatermarkList library;
            return new ui::HotDirectoryDialog(HotDirectory{}, library, {});
        });
    }

    void dialogsAndControls() {
        QFETCH(WidgetMaker, make);
        // Not shown: the batch run would start its worker.
        const std::unique_ptr<QWidget> widget(make());
        const TextCheck check = checkWidgetTexts(widget.get());
        QVERIFY2(check.unmarked.isEmpty(), check.report().constData());
        // Each dialog or control must have at least one marked text, so an empty search cannot
        // pass.
        QVERIFY(check.marked > 0);
    }

    void messagesAndListedNames() {
        ui::MainWindow window(dataFolder("messages"));
        window.show();
        QToolButton* run = nullptr;
        for (QToolButton* b : window.findChildren<QToolButton*>()) {
            // The button is found by its translated accessible name, so the search itself depends
            // on the mark.
            if (b->accessibleName() == kMark + QStringLiteral("Run...")) run = b;
        }
        QVERIFY(run);
        // Set up before the click: the click opens the message box and blocks in its loop, and the
        // polling timer answers it from inside that loop.
        auto cannotRun = test::answerNextMessageBox(QMessageBox::Ok);
        QTest::mouseClick(run, Qt::LeftButton);
        QVERIFY(cannotRun->shown);
        QCOMPARE(cannotRun->text,
                 kMark + "Please add the PDF documents and select the watermars at first.");

        // Set up before close, for the same reason: the close question runs its own loop.
        auto quit = test::answerNextMessageBox(QMessageBox::No);
        window.close();
        QVERIFY(quit->shown);
        QCOMPARE(quit->text, kMark + "Are you sure you want to quit the program?");

        CPDFDocmentsList documents(1);
        documents[0].FileName = QStringLiteral("a.pdf");
        DocumentResult result;
        result.outcome = DocumentOutcome::Succeeded;
        result.leftOut << LeftOutWatermark{0, QStringLiteral("Logo"), QStringLiteral("unreadable")};
        // The warning text is assembled from several pieces; both the heading and the line for
        // each left-out watermark, with its values filled in, must carry the mark.
        const QString warnings = ui::runWarningsText(documents, {result});
        QVERIFY2(warnings.startsWith(kMark + "Some documents were not stamped"),
                 qPrintable(warnings));
        QVERIFY2(warnings.contains(kMark + "Watermark \"Logo\" left out of a.pdf: unreadable"),
                 qPrintable(warnings));

        // The names of the display units must also come through the translation.
        for (const QString& unit : ui::unitNames())
            QVERIFY2(unit.startsWith(kMark), qPrintable(unit));
    }

  private:
    // Each caller gets its own named subfolder, so tests do not share data files.
    DataFolder dataFolder(const QString& name) {
        const QString path = m_dir.filePath(name);
        QDir().mkpath(path);
        return DataFolder::at(path);
    }
};

QTEST_MAIN(TranslatedTextsTest)

#include "translated_texts_test.moc"
