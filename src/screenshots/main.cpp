// Takes the screenshots of docs/screenshots: real windows on real documents, grabbed as they are
// shown. Run on a display (xvfb-run will do): vellora-screenshots SOURCE_DIR OUTPUT_DIR.

#include <QAbstractItemView>
#include <QApplication>
#include <QDir>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdio>

#include "documents/add_pdf_to_list.h"
#include "engine/page_plan.h"
#include "model/watermark_list_store.h"
#include "screenshots/hot_directory_screenshots.h"
#include "screenshots/pane_screenshots.h"
#include "ui/documents/document_list_pane.h"
#include "ui/documents/document_list_view.h"
#include "ui/shell/about_dialog.h"
#include "ui/shell/batch_run_dialog.h"
#include "ui/shell/main_window.h"
#include "ui/shell/settings_sheet.h"

namespace {

QString g_output;

bool save(QWidget* window, const QString& name) {
    window->show();
    window->raise();
    window->activateWindow();
    if (!QTest::qWaitForWindowExposed(window)) return false;
    QTest::qWait(400);
    const bool saved = window->grab().save(g_output + QLatin1Char('/') + name);
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(name));
    return saved;
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    for (int waited = 0; !condition(); waited += 20) {
        if (waited > timeoutMs) return false;
        QTest::qWait(20);
    }
    return true;
}

// The window with one of its menus opened from the menu bar: a menu is a window of its own, so
// the picture is taken from the screen.
bool saveWithMenu(QMainWindow& window, const QString& menuTitle, const QString& name) {
    QMenuBar* bar = window.menuBar();
    QMenu* menu = nullptr;
    for (QAction* action : bar->actions()) {
        if (action->text() == menuTitle) menu = action->menu();
    }
    bool saved = menu != nullptr;
    if (saved) {
        QTest::mouseClick(bar, Qt::LeftButton, {},
                          bar->actionGeometry(menu->menuAction()).center());
        saved = waitFor([menu] { return menu->isVisible(); }, 5000);
    }
    if (saved) {
        QTest::qWait(400);
        const QRect area = window.frameGeometry().united(menu->geometry());
        saved = window.screen()
                    ->grabWindow(0, area.x(), area.y(), area.width(), area.height())
                    .save(g_output + QLatin1Char('/') + name);
        menu->hide();
    }
    std::printf("%s %s\n", saved ? "wrote" : "FAILED", qPrintable(name));
    return saved;
}

// Runs "Add Watermark and Save As" over the window's documents into folder, through the run
// dialog the action shows, and lets the list show the outcomes.
void stampIntoFolder(vellora::ui::MainWindow& window, const QString& folder) {
    QDir().mkpath(folder);
    vellora::RunParameters parameters;
    parameters.mode = vellora::RunMode::SaveAs;
    parameters.saveAsPath = folder + QStringLiteral("/marked.pdf");
    parameters.settings = window.settings();
    vellora::CPDFDocmentsList& documents = window.documentList().recordsForRun();
    vellora::buildPagePlans(documents, parameters.settings, window.watermarks());
    vellora::ui::BatchRunDialog run(documents, window.watermarks(), parameters, &window);
    run.exec();
    window.documentPane()->refreshList();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "Usage: vellora-screenshots SOURCE_DIR OUTPUT_DIR\n");
        return 2;
    }
    const QDir source(QString::fromLocal8Bit(argv[1]));
    g_output = QString::fromLocal8Bit(argv[2]);
    QDir().mkpath(g_output);
    // A short folder name, so that the list's Path column shows where the documents are.
    QTemporaryDir work(QDir::tempPath() + QStringLiteral("/Office-XXXXXX"));

    // A library and documents as a user would have them.
    const QString data = work.filePath("data");
    QDir().mkpath(data);
    QFile::copy(source.filePath("examples/sample-watermarks.wlis"), data + "/RunVar.ini");
    QFile::copy(source.filePath("examples/sample-logo.png"), data + "/sample-logo.png");
    QFile::copy(source.filePath("examples/sample-stamp.pdf"), data + "/sample-stamp.pdf");
    QStringList documents;
    for (const QString& name : QDir(source.filePath("examples/documents")).entryList({"*.pdf"})) {
        const QString copy = work.filePath(name);
        QFile::copy(source.filePath("examples/documents/" + name), copy);
        documents << copy;
    }

    bool ok = true;
    {
        vellora::ui::MainWindow window(vellora::DataFolder::at(data));
        window.resize(900, 740);
        window.addFiles(documents);
        window.show();
        ok &= QTest::qWaitForWindowExposed(&window);
        // After a run, as a user sees the window: the outcomes in the list, one document
        // clicked and shown in the preview.
        stampIntoFolder(window, work.filePath("stamped"));
        QAbstractItemView* rows = window.documentPane()->listView();
        QTest::mouseClick(rows->viewport(), Qt::LeftButton, {},
                          rows->visualRect(rows->model()->index(0, 0)).center());
        ok &= save(&window, "main-window.png");
        ok &= saveWithMenu(window, QStringLiteral("&Action"), "main-window-action-menu.png");

        vellora::ui::SettingsSheet settings(window.settings(), window.extendedSettings(), &window);
        ok &= save(&settings, "settings-general.png");
        vellora::ui::AboutDialog about(&window);
        ok &= save(&about, "about.png");
    }

    ok &= vellora::screenshots::savePaneScreenshots(source, work.path(), save);
    ok &= vellora::screenshots::saveHotDirectoryScreenshots(source, work.path(), save);

    // A run caught in the middle, on a long document made from the samples.
    const QString longPdf = work.filePath("annual-report.pdf");
    QStringList args{"--empty", "--pages"};
    for (int i = 0; i < 700; ++i) args << source.filePath("examples/documents/report.pdf") << "1-z";
    args << "--" << longPdf;
    QProcess::execute("qpdf", args);
    vellora::CPDFDocmentsList list;
    vellora::AddPdfToList(list, longPdf);
    for (const QString& path : documents) vellora::AddPdfToList(list, path);
    vellora::CWatermarkList library;
    vellora::LoadWatermarks(library, data + "/RunVar.ini");
    vellora::RunParameters parameters;
    parameters.mode = vellora::RunMode::SaveAs;
    parameters.saveAsPath = work.filePath("out/stamped.pdf");
    parameters.settings.SetGlblBkFile = 0;
    QDir().mkpath(work.filePath("out"));
    vellora::buildPagePlans(list, parameters.settings, library);
    vellora::ui::BatchRunDialog run(list, library, parameters);
    run.show();
    auto* progress = run.findChild<QProgressBar*>();
    ok &= QTest::qWaitForWindowExposed(&run);
    ok &= waitFor([&] { return progress->value() > progress->maximum() / 4; }, 120000);
    const bool saved = run.grab().save(g_output + "/batch-run.png");
    std::printf("%s batch-run.png\n", saved ? "wrote" : "FAILED");
    ok &= saved;
    waitFor([&] { return !run.isVisible(); }, 600000);
    return ok ? 0 : 1;
}
