// How long the previews take from request to picture, through the preview service as the window
// uses it: a watermark ticked on a document whose page 1 is in memory already, the first show of
// a newly selected document, and the editor preview of each kind. Also how much of a file the
// first show reads, against loading the whole document.
//
//   preview_bench --corpus DIR --document NAME=FILE... [Google Benchmark flags]
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QTimer>

#include <cstdio>
#include <ctime>
#include <map>
#include <string>

#include "model/watermark_data.h"
#include "pdflib/pdf_library.h"
#include "preview/preview_service.h"

namespace {

using namespace vellora;

QString g_corpus;
std::map<std::string, QString> g_documents;  // benchmark name -> file
const QSize kPaneSize(400, 566);             // a document preview pane on a desktop screen

template <class R>
void setMargins(R& r, double points) {
    r.PTop = r.PBottom = r.PLeft = r.PRight = points;
}

// One watermark of each kind, as a user's library might hold them.
CWatermarkList library() {
    CWatermarkList list;
    CWatermarkData text;
    text.SetType(0);
    text.setName(QStringLiteral("Confidential"));
    text.pText()->Text = QStringLiteral("CONFIDENTIAL %Filename% p.%PageNumber%");
    text.pText()->Font = QStringLiteral("DejaVu Sans");
    text.pText()->StandardFont = 0;
    text.pText()->CharSize = 40;
    text.pText()->Rotation = 45;
    text.pText()->EffectOp = 50;
    list << text;
    CWatermarkData date;
    date.SetType(1);
    date.setName(QStringLiteral("Printed"));
    date.pDateTime()->Font = QStringLiteral("Helvetica");
    date.pDateTime()->Position = 8;
    setMargins(*date.pDateTime(), 30);
    list << date;
    CWatermarkData image;
    image.SetType(2);
    image.setName(QStringLiteral("Logo"));
    image.pImage()->ImgPath = g_corpus + QStringLiteral("/pysample-image.jpg");
    image.pImage()->PWidth = 150;
    image.pImage()->PHeight = 100;
    image.pImage()->Position = 2;
    setMargins(*image.pImage(), 30);
    list << image;
    CWatermarkData page;
    page.SetType(3);
    page.setName(QStringLiteral("Stamp"));
    page.pPDF()->Path = g_corpus + QStringLiteral("/pysample-minimal-document.pdf");
    page.pPDF()->arrRange = {1};
    page.pPDF()->PWidth = 200;
    page.pPDF()->PHeight = 280;
    page.pPDF()->Position = 7;
    page.pPDF()->EffOpacity = 40;
    setMargins(*page.pPDF(), 30);
    list << page;
    CWatermarkData shape;
    shape.SetType(4);
    shape.setName(QStringLiteral("Border"));
    shape.pShape()->Type = 1;
    shape.pShape()->Stretch = 1;
    shape.pShape()->FillMode = 1;
    setMargins(*shape.pShape(), 15);
    list << shape;
    for (CWatermarkData& w : list) w.WMOnCheck = 1;
    return list;
}

// Runs the event loop until the picture of `generation` arrives (a minute at most).
QImage waitForPicture(PreviewService& service, quint64 generation) {
    QImage picture;
    QEventLoop loop;
    QObject::connect(&service, &PreviewService::pictureReady, &loop,
                     [&](int, quint64 g, const QImage& p) {
                         if (g != generation) return;
                         picture = p;
                         loop.quit();
                     });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return picture;
}

DocumentPreviewRequest requestFor(const QString& path) {
    DocumentPreviewRequest r;
    r.documentIndex = 0;
    r.document.FileName = QFileInfo(path).fileName();
    r.document.FilePath = path;
    r.document.FileIsLock = 1;
    r.watermarks = library();
    r.pixelSize = kPaneSize;
    return r;
}

// Processor time of the whole process (both threads) in milliseconds: on a busy machine it
// shows the work a request costs better than the time on the clock does.
double processorMs() {
    return 1000.0 * double(std::clock()) / CLOCKS_PER_SEC;
}

// Bytes this process has read from files so far.
double bytesRead() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("rchar:")) return line.mid(6).trimmed().toDouble();
    }
    return 0;
}

// A watermark ticked or unticked while page 1 of the document is in memory.
void TickOnCachedDocument(benchmark::State& state, const QString& path) {
    PreviewService service;
    DocumentPreviewRequest r = requestFor(path);
    waitForPicture(service,
                   service.requestDocumentPreview(kDocumentPreviewView, r));  // page 1 into memory
    bool ticked = true;
    double cpu = 0;
    for (auto _ : state) {
        ticked = !ticked;
        r.watermarks[4].WMOnCheck = ticked ? 1 : 0;
        const double before = processorMs();
        const QImage picture =
            waitForPicture(service, service.requestDocumentPreview(kDocumentPreviewView, r));
        cpu += processorMs() - before;
        if (picture.isNull()) state.SkipWithError("no picture");
    }
    state.counters["CPU ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

// A document shown for the first time (the file itself is in the system's cache after the
// first repetition, as a file the user just added is).
void FirstShow(benchmark::State& state, const QString& path) {
    PreviewService service;
    const DocumentPreviewRequest r = requestFor(path);
    double read = 0, cpu = 0;
    for (auto _ : state) {
        service.forgetDocuments();
        const double before = bytesRead(), started = processorMs();
        const QImage picture =
            waitForPicture(service, service.requestDocumentPreview(kDocumentPreviewView, r));
        read += bytesRead() - before;
        cpu += processorMs() - started;
        if (picture.isNull()) state.SkipWithError("no picture");
    }
    state.counters["CPU ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    state.counters["MB read"] = benchmark::Counter(read / 1e6, benchmark::Counter::kAvgIterations);
    state.counters["file MB"] = QFileInfo(path).size() / 1e6;
}

// For contrast: the whole document loaded as a run loads it.
void WholeDocumentLoad(benchmark::State& state, const QString& path) {
    PdfLibrary pdf;
    double read = 0;
    for (auto _ : state) {
        const double before = bytesRead();
        if (pdf.LoadFromFile(path) != 1) state.SkipWithError("cannot load");
        benchmark::DoNotOptimize(pdf.PageCount());
        read += bytesRead() - before;
        pdf.RemoveDocument(pdf.SelectedDocument());
    }
    state.counters["MB read"] = benchmark::Counter(read / 1e6, benchmark::Counter::kAvgIterations);
}

void EditorPreview(benchmark::State& state, int kind) {
    PreviewService service;
    const CWatermarkData entry = library().at(kind);
    waitForPicture(service, service.requestEditorPreview(kFirstEditorView, entry, kPaneSize));
    double cpu = 0;
    for (auto _ : state) {
        const double before = processorMs();
        const QImage picture = waitForPicture(
            service, service.requestEditorPreview(kFirstEditorView, entry, kPaneSize));
        cpu += processorMs() - before;
        if (picture.isNull()) state.SkipWithError("no picture");
    }
    state.counters["CPU ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
}

void registerAll() {
    const auto timed = [](benchmark::internal::Benchmark* b, int repetitions) {
        b->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Iterations(1)
            ->Repetitions(repetitions)
            ->ReportAggregatesOnly(true);
    };
    for (const auto& [name, path] : g_documents) {
        timed(benchmark::RegisterBenchmark(("Tick/" + name).c_str(), TickOnCachedDocument, path),
              21);
        timed(benchmark::RegisterBenchmark(("FirstShow/" + name).c_str(), FirstShow, path), 11);
        timed(benchmark::RegisterBenchmark(("WholeLoad/" + name).c_str(), WholeDocumentLoad, path),
              5);
    }
    const char* kinds[] = {"text", "date-time", "image", "pdf-page", "shape"};
    for (int kind = 0; kind < 5; ++kind) {
        timed(benchmark::RegisterBenchmark((std::string("Editor/") + kinds[kind]).c_str(),
                                           EditorPreview, kind),
              21);
    }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--corpus" && i + 1 < argc) {
            g_corpus = QString::fromLocal8Bit(argv[++i]);
        } else if (a == "--document" && i + 1 < argc) {
            const QString value = QString::fromLocal8Bit(argv[++i]);
            const qsizetype equals = value.indexOf(u'=');
            g_documents[value.left(equals).toStdString()] = value.mid(equals + 1);
        } else {
            rest.push_back(argv[i]);
        }
    }
    if (g_corpus.isEmpty() || g_documents.empty()) {
        std::fprintf(stderr, "usage: preview_bench --corpus DIR --document NAME=FILE...\n");
        return 2;
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    registerAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
