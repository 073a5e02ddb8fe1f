// The window with a large document list: adding a folder tree of PDF files by a drop, sorting by
// each column, ticking a watermark, and a run over the documents, each timed, with the longest
// time the event loop did not answer and the memory each listed document costs.
//
//   window_bench --corpus DIR --cli VELLORA_CLI --work DIR [--count N] [--run-count N]
//
// Prints one "name value unit" line per figure; run-window-bench.sh writes them into RESULTS.md.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QProcess>
#include <QTest>

#include <cstdio>

#include "engine/page_plan.h"
#include "model/data_folder.h"
#include "model/watermark_list_store.h"
#include "settings/run_variables_file.h"
#include "ui/documents/document_list_pane.h"
#include "ui/documents/document_list_view.h"
#include "ui/shell/batch_run_dialog.h"
#include "ui/shell/main_window.h"
#include "ui/watermarks/watermark_list_pane.h"

#include "window_bench_support.h"

namespace {

using namespace vellora;
using bench::argument;
using bench::LoopDelayProbe;
using bench::report;
using bench::residentKb;

// A tree of count copies of one small document, a hundred to a folder.
QStringList makeTree(const QString& source, const QString& root, int count) {
    QStringList files;
    for (int i = 0; i < count; ++i) {
        const QString folder = root + QStringLiteral("/part%1").arg(i / 100, 3, 10, QChar('0'));
        QDir().mkpath(folder);
        const QString file = folder + QStringLiteral("/document%1.pdf").arg(i, 5, 10, QChar('0'));
        if (!QFile::exists(file)) QFile::copy(source, file);
        files << file;
    }
    return files;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    const QString corpus = argument(args, QStringLiteral("--corpus"));
    const QString cli = argument(args, QStringLiteral("--cli"));
    const QString work = argument(args, QStringLiteral("--work"));
    const int count = argument(args, QStringLiteral("--count"), QStringLiteral("10000")).toInt();
    const int runCount =
        argument(args, QStringLiteral("--run-count"), QString::number(count)).toInt();
    if (corpus.isEmpty() || cli.isEmpty() || work.isEmpty() || count < 1) {
        std::fprintf(stderr,
                     "Usage: window_bench --corpus DIR --cli VELLORA_CLI --work DIR [--count N] "
                     "[--run-count N]\n");
        return 2;
    }
    const QString tree = work + QStringLiteral("/tree");
    const QStringList files =
        makeTree(corpus + QStringLiteral("/pysample-minimal-document.pdf"), tree, count);

    // The command line's "info" over the same files: what adding is measured against.
    QElapsedTimer clock;
    clock.start();
    QProcess info;
    info.setStandardOutputFile(QProcess::nullDevice());
    info.start(cli, QStringList{QStringLiteral("info")} + files);
    info.waitForFinished(-1);
    const double infoMs = double(clock.elapsed());
    report("cli_info_ms", infoMs, "ms");

    // A window on a data folder of its own, with one unticked text watermark.
    const QString data = work + QStringLiteral("/data");
    QDir(data).removeRecursively();
    QDir().mkpath(data);
    CWatermarkList library;
    CWatermarkData text;
    text.SetType(0);
    text.setName(QStringLiteral("Confidential"));
    text.pText()->Text = QStringLiteral("CONFIDENTIAL %Filename%");
    library << text;
    SaveRunVariables(library, SSetting{}, data + QStringLiteral("/RunVar.ini"));
    ui::MainWindow window(DataFolder::at(data));
    window.placeOnScreen(QRect(0, 0, 1920, 1080));
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) return 1;
    QTest::qWait(200);
    LoopDelayProbe probe;

    // Adding: the tree dropped on the list.
    const long before = residentKb();
    probe.start();
    clock.restart();
    window.documentPane()->addPaths({tree}, true);
    const double addMs = double(clock.elapsed());
    report("add_ms", addMs, "ms");
    report("add_vs_cli_info", addMs / infoMs, "x");
    report("add_longest_delay_ms", double(probe.stop()), "ms");
    QTest::qWait(200);
    report("memory_per_document", double(residentKb() - before) * 1024 / count, "bytes");
    if (window.documents().size() != count) {
        std::fprintf(stderr, "listed %lld of %d documents\n",
                     static_cast<long long>(window.documents().size()), count);
        return 1;
    }

    // Sorting by each column, as header clicks.
    QHeaderView* header = window.documentPane()->listView()->header();
    for (int column = 0; column < header->count(); ++column) {
        probe.start();
        clock.restart();
        QTest::mouseClick(
            header->viewport(), Qt::LeftButton, {},
            QPoint(header->sectionViewportPosition(column) + 10, header->height() / 2));
        const double sortMs = double(clock.elapsed());
        QTest::qWait(20);
        const qint64 delay = probe.stop();
        const QByteArray name =
            header->model()->headerData(column, Qt::Horizontal).toString().toLatin1();
        report(("sort_" + name + "_ms").constData(), sortMs, "ms");
        report(("sort_" + name + "_longest_delay_ms").constData(), double(delay), "ms");
    }

    // Ticking the watermark: the preview and the flags follow.
    probe.start();
    clock.restart();
    window.watermarkPane()->actions().checkAll->trigger();
    QTest::qWait(100);
    report("tick_longest_delay_ms", double(probe.stop()), "ms");

    // A run over the first run-count documents into a folder of its own.
    QList<int> beyondRun;
    for (int i = runCount; i < window.documents().size(); ++i) beyondRun << i;
    window.documentList().remove(beyondRun);
    window.documentPane()->refreshList();
    CPDFDocmentsList& documents = window.documentList().recordsForRun();
    const QString out = work + QStringLiteral("/out");
    QDir(out).removeRecursively();
    QDir().mkpath(out);
    RunParameters parameters;
    parameters.mode = RunMode::SaveAs;
    parameters.saveAsFolder = out;
    parameters.settings = window.settings();
    buildPagePlans(documents, parameters.settings, window.watermarks());
    ui::BatchRunDialog run(documents, window.watermarks(), parameters, &window);
    QObject::connect(&run, &ui::BatchRunDialog::documentStarted, window.documentPane(),
                     &ui::DocumentListPane::showRunningDocument);
    QObject::connect(&run, &ui::BatchRunDialog::documentFinished, window.documentPane(),
                     [&window](int index) { window.documentPane()->refreshDocument(index); });
    probe.start();
    clock.restart();
    run.exec();
    report("run_ms", double(clock.elapsed()), "ms");
    report("run_documents", double(run.results().succeeded), "documents");
    report("run_longest_delay_ms", double(probe.stop()), "ms");
    return 0;
}
