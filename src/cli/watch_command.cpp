/*
 * Runs the watch command. It watches either one hot directory described by --in and its options or
 * those of a config file, loads the settings, and loads the library's watermarks only where a
 * directory names no list. Each directory is started in one HotWatchSet, whose journal lies in the
 * data folder; its signals are logged to stderr, and finished files also go to stdout as JSON
 * lines with --json. SIGTERM and SIGINT only write a byte to a socket pair. The event loop reads
 * that byte, stops every watcher and quits, and the command returns 0.
 */
#include <QCoreApplication>
#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSocketNotifier>
#include <QTextStream>

#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>

#include "cli/cli_commands.h"
#include "cli/common_options.h"
#include "engine/run_results_file.h"
#include "hotdirs/hot_watch_set.h"

namespace vellora::cli {

namespace {

void printWatchUsage(QTextStream& out) {
    out << "Usage: vellora-cli watch [--config FILE] [--json]\n"
           "       vellora-cli watch --in DIR --out DIR --watermarks LISTFILE [--done DIR]\n"
           "                         [--error DIR] [--jobs N] [--passwords FILE] [--json]\n"
           "\n"
           "Watches hot directories and stamps each PDF file that arrives in them, once: a file\n"
           "is taken when no program has it open for writing any more and it has stopped\n"
           "changing. Files that arrived while nothing watched are taken at start. Each result\n"
           "is logged on stderr. Ends cleanly on SIGTERM or SIGINT, after the files being\n"
           "stamped.\n"
           "\n"
           "  --config FILE       the hot directories (default: \"HotDirectories.json\" of the\n"
           "                      data folder, as the Hot Directories window keeps them)\n"
           "  --in DIR            watch this one folder instead, with:\n"
           "  --out DIR           where the stamped files go, under their own names\n"
           "  --in-place          stamp the files where they arrive instead (with the backups of\n"
           "                      the settings)\n"
           "  --watermarks FILE   the watermark list whose ticked watermarks are stamped\n"
           "                      (default: the library's)\n"
           "  --only NAME         stamp this watermark of the list (repeatable)\n"
           "  --settings FILE     the settings (default: the library's)\n"
           "  --done DIR          move each original here once it is stamped\n"
           "  --error DIR         move a file that fails here, beside NAME.txt with the reason\n"
           "  --passwords FILE    passwords tried on protected files, one per line; the file\n"
           "                      must be readable by its owner alone\n"
           "  --jobs N            files stamped at the same time (default 1)\n"
           "  --settle-ms N       how long a file must stand still (default 1000)\n"
           "  --json              also write each result as a JSON line on stdout\n"
           "  -h, --help          show this help\n"
           "\n"
           "Exit status: 0 after a clean end, 1 when a folder cannot be watched, 2 for a usage\n"
           "error.\n";
}

// Index 1 is written by onSignal, index 0 is read by the notifier in runWatchCommand; both stay -1
// until the socket pair is made.
int g_signalPipe[2] = {-1, -1};

// Only write() is called here, a call that may be made from a signal handler; its result is
// ignored.
void onSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(g_signalPipe[1], &byte, 1);
}

// single is filled from --in, --out, --done, --error, --passwords and --jobs, and it is watched
// only when --in is given.
struct WatchOptions {
    CommonOptions common;
    QString config;
    HotDirectory single;
    QString passwords;
    bool inPlace = false;
    bool json = false;
    int settleMs = 1000;
};

// Returns false with error set; the loop ends either when the arguments run out or when
// nextArgument fails, which leaves error set and is caught after the loop.
bool parse(const QStringList& args, WatchOptions& o, QString& error) {
    ArgumentReader reader(args);
    QString argument;
    while (nextArgument(reader, o.common, argument, error)) {
        QString value;
        const auto takeValue = [&](QString& into) { return reader.value(argument, into, error); };
        if (argument == QLatin1String("--config")) {
            if (!takeValue(o.config)) return false;
        } else if (argument == QLatin1String("--in")) {
            if (!takeValue(o.single.inFolder)) return false;
        } else if (argument == QLatin1String("--out")) {
            if (!takeValue(o.single.outFolder)) return false;
        } else if (argument == QLatin1String("--done")) {
            if (!takeValue(o.single.doneFolder)) return false;
        } else if (argument == QLatin1String("--error")) {
            if (!takeValue(o.single.errorFolder)) return false;
        } else if (argument == QLatin1String("--passwords")) {
            if (!takeValue(o.single.passwordsFile)) return false;
        } else if (argument == QLatin1String("--in-place")) {
            o.inPlace = true;
        } else if (argument == QLatin1String("--json")) {
            o.json = true;
        } else if (argument == QLatin1String("--jobs") ||
                   argument == QLatin1String("--settle-ms")) {
            if (!takeValue(value)) return false;
            bool ok = false;
            const int n = value.toInt(&ok);
            const bool jobs = argument == QLatin1String("--jobs");
            // --jobs must be 1 to 64 and --settle-ms 0 to 600000; "--jobs 0" or "--settle-ms x"
            // gives the same message.
            if (!ok || n < (jobs ? 1 : 0) || n > (jobs ? 64 : 600000)) {
                error = QStringLiteral("%1 takes a number, not '%2'").arg(argument, value);
                return false;
            }
            (jobs ? o.single.jobs : o.settleMs) = n;
        } else {
            error = QStringLiteral("unknown argument '%1'").arg(argument);
            return false;
        }
    }
    // Catches a failure reported by nextArgument itself rather than by a branch above.
    if (!error.isEmpty()) return false;
    if (!o.single.inFolder.isEmpty()) {
        if (!o.config.isEmpty()) {
            error = QStringLiteral("--in and --config exclude each other");
            return false;
        }
        // With --in, the directory's list is the --watermarks file; when that is empty, the
        // library's list is used.
        o.single.action =
            o.inPlace ? HotDirectory::Action::SaveInPlace : HotDirectory::Action::SaveToFolder;
        o.single.watermarkListFile = o.common.watermarksFile;
        if (!o.inPlace && o.single.outFolder.isEmpty()) {
            error = QStringLiteral("--in needs --out, or --in-place");
            return false;
        }
    } else if (!o.single.outFolder.isEmpty() || o.inPlace) {
        error = QStringLiteral("--out and --in-place go with --in");
        return false;
    }
    return true;
}

// One plain line always goes to stderr and a compact JSON object to stdout only with --json. Empty
// detail, output and moved-to fields are left out of both. Each stream is flushed, so that a
// reader on a pipe sees every event as it happens.
void logEvent(const HotFileEvent& e, bool json, QTextStream& out, QTextStream& err) {
    err << e.file << ": " << e.note;
    if (!e.detail.isEmpty()) err << " (" << e.detail << ")";
    if (!e.output.isEmpty()) err << " -> " << e.output;
    if (!e.movedTo.isEmpty()) err << " [original moved to " << e.movedTo << "]";
    err << '\n';
    err.flush();
    if (!json) return;
    QJsonObject o;
    o.insert(QStringLiteral("folder"), e.folder);
    o.insert(QStringLiteral("file"), e.file);
    o.insert(QStringLiteral("outcome"), outcomeCode(e.outcome));
    o.insert(QStringLiteral("note"), e.note);
    if (!e.detail.isEmpty()) o.insert(QStringLiteral("detail"), e.detail);
    if (!e.output.isEmpty()) o.insert(QStringLiteral("output"), e.output);
    if (!e.movedTo.isEmpty()) o.insert(QStringLiteral("moved_to"), e.movedTo);
    o.insert(QStringLiteral("seconds"), e.seconds);
    out << QJsonDocument(o).toJson(QJsonDocument::Compact) << '\n';
    out.flush();
}

}  // namespace

int runWatchCommand(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    WatchOptions o;
    QString error;
    const bool parsed = parse(args, o, error);
    // usageExit yields an exit status for --help or a parse error; otherwise the command goes on.
    if (auto exit =
            usageExit(QStringLiteral("watch"), parsed, error, o.common.help, printWatchUsage)) {
        return *exit;
    }
    const QString dataFolder = userDataFolder().dataFolder();
    QList<HotDirectory> directories;
    if (!o.single.inFolder.isEmpty()) {
        directories.append(o.single);
    } else {
        const QString config =
            o.config.isEmpty() ? QDir(dataFolder).filePath(kHotDirectoriesFileName) : o.config;
        if (!loadHotDirectories(config, directories, error)) {
            err << "vellora-cli watch: " << error << '\n';
            return 1;
        }
        if (directories.isEmpty()) {
            err << "vellora-cli watch: no hot directories in " << config << '\n';
            return 1;
        }
    }
    HotWatchSources sources;
    if (!loadSettingsForCommand(QStringLiteral("watch"), o.common, sources.settings, err)) return 1;
    sources.only = o.common.only;
    // With --in this is true only when --watermarks was left out.
    const bool libraryNeeded =
        std::any_of(directories.cbegin(), directories.cend(),
                    [](const HotDirectory& d) { return d.watermarkListFile.isEmpty(); });
    if (libraryNeeded) {
        // Cleared so that the library's own list is loaded, not the --watermarks file; the --only
        // names travel in sources.only instead.
        CommonOptions libraryOptions = o.common;
        libraryOptions.watermarksFile.clear();
        libraryOptions.only.clear();
        if (!loadWatermarksForCommand(QStringLiteral("watch"), libraryOptions, sources.library,
                                      err)) {
            return 1;
        }
    }

    // The journal file lives in the data folder, which may not exist yet.
    QDir().mkpath(dataFolder);
    HotFolderWatcher::Timing timing;
    timing.settleMs = o.settleMs;
    HotWatchSet watching(QDir(dataFolder).filePath(kHotJournalFileName), timing);
    QObject::connect(&watching, &HotWatchSet::fileFinished,
                     [&](int, const HotFileEvent& e) { logEvent(e, o.json, out, err); });
    QObject::connect(&watching, &HotWatchSet::paused, [&](int, const QString& why) {
        err << "paused: " << why << '\n';
        err.flush();
    });
    QObject::connect(&watching, &HotWatchSet::resumed, [&](int) {
        err << "resumed\n";
        err.flush();
    });
    QObject::connect(&watching, &HotWatchSet::problem, [&](int, const QString& text) {
        err << "vellora-cli watch: " << text << '\n';
        err.flush();
    });
    for (int i = 0; i < directories.size(); ++i) {
        const HotDirectory& d = directories[i];
        // The first directory that cannot be started ends the command with status 1, after those
        // before it were started.
        const HotWatchSet::StartResult started = watching.start(i, d, sources, error);
        if (started != HotWatchSet::StartResult::Watching) {
            // A journal failure concerns every directory, so it gets no folder prefix.
            const QString prefix = started == HotWatchSet::StartResult::JournalUnavailable
                                       ? QString()
                                       : d.inFolder + QStringLiteral(": ");
            // The error may hold several lines; each is printed with the same prefix.
            for (const QString& line : error.split(QLatin1Char('\n')))
                err << "vellora-cli watch: " << prefix << line << '\n';
            return 1;
        }
        err << "watching " << d.inFolder << (watching.watcher(i)->isPolled() ? " (polled)" : "")
            << '\n';
        err.flush();
    }

    // A signal only writes a byte; the loop ends the watchers in order.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_signalPipe) != 0) return 1;
    QSocketNotifier notifier(g_signalPipe[0], QSocketNotifier::Read);
    QObject::connect(&notifier, &QSocketNotifier::activated, [&] {
        char byte = 0;
        [[maybe_unused]] const ssize_t n = ::read(g_signalPipe[0], &byte, 1);
        // Disabled so that further signals during shutdown do not run stopAll and quit again.
        notifier.setEnabled(false);
        watching.stopAll();
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART keeps other blocking calls from failing with EINTR when a signal arrives.
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
    // Returns once the notifier handler has called quit.
    QCoreApplication::exec();
    watching.stopAll();
    err << "stopped\n";
    return 0;
}

}  // namespace vellora::cli
