/*
 * Implements the report command, which merges results files written by earlier runs. It collects
 * file and folder names, expands each folder to its *.jsonl files, and reads the last record for
 * each document across all files. It then prints each failure and each left-out watermark,
 * followed by the totals. The records sit in a std::map keyed by path, so a document named in
 * several files counts once and problems print in path order.
 */
#include <QTextStream>

#include <map>

#include "cli/cli_commands.h"
#include "cli/common_options.h"
#include "cli/result_file_list.h"
#include "engine/run_results_file.h"

namespace vellora::cli {

namespace {

void printReportUsage(QTextStream& out) {
    out << "Usage: vellora-cli report FILE...\n"
           "\n"
           "Merges the results files that runs wrote with --results (the shards of one run,\n"
           "and the runs that did again what failed): each document counts by its last record,\n"
           "in the order the files are given; a FOLDER stands for its \"*.jsonl\" files by\n"
           "name. Prints each failed document with its reason, each watermark a document went\n"
           "without, and the totals.\n"
           "  vellora-cli report results/\n"
           "  vellora-cli report results-0.jsonl results-1.jsonl\n"
           "\n"
           "  -h, --help  show this help\n"
           "\n"
           "Exit status: 0 no document failed, 1 some failed, 2 usage error or a file that\n"
           "cannot be read.\n";
}

// Sums over the merged records. The seconds include every outcome, while the pages count only the
// records that succeeded.
struct Totals {
    int documents = 0;
    int succeeded = 0;
    int failed = 0;
    int nothingToRemove = 0;
    int duplicates = 0;
    long long pages = 0;  // of the documents that succeeded
    double seconds = 0;
};

// A failed record gets one line, reading "left unchanged" when it has no note. Left-out watermarks
// are printed for any outcome, including succeeded ones.
void printRecordProblems(QTextStream& out, const ResultRecord& r) {
    if (isFailure(r.outcome)) {
        out << r.path << ": " << outcomeCode(r.outcome) << ": "
            << (r.note.isEmpty() ? QStringLiteral("left unchanged") : r.note);
        if (!r.detail.isEmpty()) out << " (" << r.detail << ")";
        out << "\n";
    }
    for (const LeftOutWatermark& w : r.leftOut) {
        out << r.path << ": watermark \"" << w.name << "\" left out: " << w.reason << "\n";
    }
}

void count(Totals& t, const ResultRecord& r) {
    ++t.documents;
    t.seconds += r.seconds;
    switch (r.outcome) {
        case DocumentOutcome::Succeeded:
            ++t.succeeded;
            // A negative page count means the count is not known, so it adds nothing.
            t.pages += std::max(0, r.pages);
            break;
        case DocumentOutcome::NothingToRemove:
            ++t.nothingToRemove;
            break;
        case DocumentOutcome::Duplicate:
            ++t.duplicates;
            break;
        // Every outcome not listed above counts as a failure, which makes the exit status 1.
        default:
            ++t.failed;
    }
}

}  // namespace

int runReportCommand(const QStringList& args) {
    const QString command = QStringLiteral("report");
    QTextStream out(stdout);
    QTextStream err(stderr);
    bool help = false;
    QStringList names;
    QString error;
    // -h anywhere among the arguments turns help on. The first path that takePath refuses stops
    // the scan with the error set.
    for (const QString& arg : args) {
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            help = true;
        } else if (!takePath(arg, names, error)) {
            break;
        }
    }
    // Giving no names and not asking for help is a usage error.
    if (error.isEmpty() && !help && names.isEmpty()) {
        error = QStringLiteral("name at least one results file or folder");
    }
    if (const auto exit = usageExit(command, error.isEmpty(), error, help, printReportUsage))
        return *exit;

    QStringList files;
    std::map<QString, ResultRecord> results;
    int unreadLines = 0;
    // A name that is neither a file nor a folder, or a file that cannot be read, gives the
    // usage-error status rather than 1.
    if (!resultFilesOf(names, files, error) ||
        !readLastResults(files, results, unreadLines, error)) {
        err << "vellora-cli report: " << error << "\n";
        return kExitUsage;
    }
    // Lines that hold no record only produce a warning. The report still runs on the records that
    // could be read.
    if (unreadLines > 0) {
        err << "vellora-cli report: warning: " << unreadLines
            << " lines are no records (cut short?) and were left out\n";
        err.flush();
    }
    Totals t;
    for (const auto& [path, record] : results) {
        printRecordProblems(out, record);
        count(t, record);
    }
    out << t.documents << " documents: " << t.succeeded << " succeeded, " << t.failed << " failed";
    if (t.nothingToRemove > 0) out << ", " << t.nothingToRemove << " with nothing to remove";
    if (t.duplicates > 0) {
        out << ", " << t.duplicates
            << (t.duplicates == 1 ? " duplicate skipped" : " duplicates skipped");
    }
    out << "\n"
        << t.pages << " pages in the documents that succeeded, "
        << QString::number(t.seconds, 'f', 1) << " seconds spent on documents\n";
    // Only failures make the status 1. Nothing to remove and duplicates do not.
    return t.failed > 0 ? 1 : kExitOk;
}

}  // namespace vellora::cli
