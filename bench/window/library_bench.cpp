// The window with a large watermark library: how long the library takes to load and show, the
// longest time the event loop did not answer while the thumbnail view is scrolled from top to
// bottom and watermarks are ticked, how many thumbnails were made for that, the memory the
// window holds, how often "RunVar.ini" was written, and how soon the program ends on SIGTERM.
//
//   library_bench --work DIR --program VELLORA [--count N]
//
// Prints one "name value unit" line per figure; run-library-bench.sh writes them into RESULTS.md.
#include <QApplication>
#include <QDir>
#include <QListView>
#include <QProcess>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

#include "model/data_folder.h"
#include "model/ini_file.h"
#include "model/thumbnail_files.h"
#include "model/watermark_list_store.h"
#include "settings/run_variables_file.h"
#include "ui/shell/main_window.h"
#include "ui/watermarks/watermark_list_model.h"
#include "ui/watermarks/watermark_list_pane.h"

#include "window_bench_support.h"

namespace {

using namespace vellora;
using namespace vellora::bench;

// The largest the process has held, from the kernel's count.
long peakResidentKb() {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:")) return line.mid(6).trimmed().split(' ').value(0).toLong();
    }
    return 0;
}

// count watermarks of the five kinds in turn, the first three ticked, none with a thumbnail
// file yet: each is made when its row shows.
CWatermarkList makeLibrary(int count, const QString& imagesFolder) {
    const QDateTime made(QDate(2026, 1, 1), QTime(12, 0));
    CWatermarkList list;
    list.reserve(count);
    for (int i = 0; i < count; ++i) {
        CWatermarkData entry;
        entry.SetType(i % 5);
        entry.setName(QStringLiteral("Watermark %1").arg(i, 6, 10, QChar('0')));
        if (entry.pText()) entry.pText()->Text = QStringLiteral("Draft %1").arg(i);
        entry.WMOnCheck = i < 3 ? 1 : 0;
        entry.WMThumPath = thumbnailPath(imagesFolder, entry.WMName, made);
        list.append(std::move(entry));
    }
    return list;
}

int filesIn(const QString& folder) {
    return int(QDir(folder).entryList({QStringLiteral("*.bmp")}, QDir::Files).size());
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString work = argument(args, QStringLiteral("--work"));
    const QString program = argument(args, QStringLiteral("--program"));
    const int count = argument(args, QStringLiteral("--count"), QStringLiteral("100000")).toInt();
    if (work.isEmpty() || program.isEmpty() || count < 1) {
        std::fprintf(stderr, "Usage: library_bench --work DIR --program VELLORA [--count N]\n");
        return 2;
    }
    const QString data = work + QStringLiteral("/data");
    QDir(data).removeRecursively();
    const DataFolder folder = DataFolder::at(data);
    folder.ensureCreated();
    const QString runVariables = folder.runVariablesFile();

    // What one write of the whole file costs, and what one tick mark cost when each was
    // written on the window's thread (the file read, changed and written again).
    QElapsedTimer clock;
    {
        const CWatermarkList library = makeLibrary(count, folder.imagesFolder());
        clock.start();
        if (!SaveRunVariables(library, SSetting{}, runVariables)) return 1;
        report("write_whole_ms", double(clock.elapsed()), "ms");
    }
    report("file_mb", double(QFileInfo(runVariables).size()) / (1 << 20), "MB");
    clock.restart();
    SaveWatermarkCheck(3, runVariables, 0);
    report("write_one_mark_ms", double(clock.elapsed()), "ms");

    // Loading and showing: from the window's construction to its first paint.
    LoopDelayProbe probe;
    const long before = residentKb();
    clock.restart();
    auto window = std::make_unique<ui::MainWindow>(folder);
    window->placeOnScreen(QRect(0, 0, 1920, 1080));
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get())) return 1;
    QCoreApplication::processEvents();
    const qint64 loadMs = clock.elapsed();
    report("load_and_show_ms", double(loadMs), "ms");
    ui::WatermarkListPane* pane = window->watermarkPane();
    if (pane->model()->rowCount() != count) {
        std::fprintf(stderr, "showed %d of %d watermarks\n", pane->model()->rowCount(), count);
        return 1;
    }
    QTest::qWait(3000);
    report("first_screen_thumbnails", double(filesIn(folder.imagesFolder())), "thumbnails");

    // Scrolling from top to bottom a page at a time, as fast as a screen repaints.
    QListView* view = pane->thumbnailView();
    QScrollBar* bar = view->verticalScrollBar();
    probe.start();
    clock.restart();
    int pages = 0;
    for (int value = 0; value < bar->maximum(); value += bar->pageStep(), ++pages) {
        bar->setValue(value);
        QTest::qWait(16);
    }
    bar->setValue(bar->maximum());
    report("scroll_pages", double(pages), "pages");
    report("scroll_ms", double(clock.elapsed()), "ms");
    QTest::qWait(3000);
    report("scroll_longest_delay_ms", double(probe.stop()), "ms");
    report("thumbnails_made", double(filesIn(folder.imagesFolder())), "thumbnails");

    // Ticking: five rows on screen one by one, then "Check all watermarks".
    const int writesBefore = window->library().writes();
    probe.start();
    const QModelIndex last = view->indexAt(view->viewport()->rect().center());
    for (int i = 0; i < 5; ++i) {
        const int row = last.row() - i;
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, pane->tickBoxRect(row).center());
        QTest::qWait(100);
    }
    pane->actions().checkAll->trigger();
    QTest::qWait(500);
    report("tick_longest_delay_ms", double(probe.stop()), "ms");
    clock.restart();
    window->library().waitForWrites();
    report("tick_writes_waited_ms", double(clock.elapsed()), "ms");
    report("user_changes", 6, "changes");
    report("writes", double(window->library().writes() - writesBefore), "writes");
    report("memory_mb", double(residentKb() - before) / 1024, "MB");
    report("peak_memory_mb", double(peakResidentKb()) / 1024, "MB");

    // Quitting: the whole file written afresh.
    clock.restart();
    if (!window->saveLibraryAndSettings()) return 1;
    report("quit_write_ms", double(clock.elapsed()), "ms");
    window.reset();
    if (IniFile(runVariables).readInt(QStringLiteral("Main"), QStringLiteral("FileCount"), 0) !=
        count) {
        std::fprintf(stderr, "the library file lost watermarks\n");
        return 1;
    }

    // The program itself, ended by SIGTERM once it has shown the library.
    QProcess vellora;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    vellora.setProcessEnvironment(environment);
    vellora.start(program, {QStringLiteral("--data-folder"), data});
    if (!vellora.waitForStarted()) return 1;
    // Once it has had the time this window took to show the library, and its first thumbnails.
    QTest::qWait(int(loadMs) + 5000);
    clock.restart();
    vellora.terminate();
    if (!vellora.waitForFinished(60000)) return 1;
    report("sigterm_exit_ms", double(clock.elapsed()), "ms");
    report("sigterm_exit_code", double(vellora.exitCode()), "code");
    return 0;
}
