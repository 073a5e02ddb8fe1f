#include "cli/batch_execution.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <vector>

#include "cli/parallel_for.h"
#include "cli/progress_bar.h"
#include "cli/run_output.h"
#include "cli/run_selection.h"
#include "cli/terminal_password.h"
#include "documents/add_pdf_to_list.h"
#include "documents/document_list_file.h"
#include "documents/pdf_folder_search.h"
#include "documents/unlock_document.h"
#include "engine/batch_run.h"
#include "engine/page_plan.h"
#include "engine/run_results_file.h"

namespace vellora::cli {

namespace {

std::atomic<RunControl*> g_control{nullptr};
volatile sig_atomic_t g_interrupted = 0;

void onInterrupt(int) {
    g_interrupted = 1;
    if (RunControl* control = g_control.load()) control->requestStop();
}

// Whether passwords can be asked for: only then are the files looked at before the run.
bool runsOnTerminal() {
    return isatty(STDIN_FILENO) == 1;
}

// The records of the files in order, each file once. With `analyse`, each file is looked at
// first (page count, password needed) on `jobs` threads; otherwise the records carry the names
// alone and the run's workers open each file as they take it.
CPDFDocmentsList recordsOfFiles(const QStringList& files, bool analyse, int jobs) {
    CPDFDocmentsList records;
    if (!analyse) {
        for (const QString& file : files) {
            if (std::optional<CPDFDocmentsData> record = unreadPdfRecord(file)) {
                records.append(std::move(*record));
            }
        }
    } else {
        std::vector<CPDFDocmentsList> one(files.size());
        parallelFor(int(files.size()), jobs, [&](int i) { AddPdfToList(one[i], files.at(i)); });
        for (const CPDFDocmentsList& added : one) records += added;
    }
    CPDFDocmentsList unique;
    appendNewDocuments(unique, records);
    return unique;
}

// The PATHs of the command line and of --paths-from, in that order. False, with a message,
// when the file of --paths-from cannot be read.
bool pathsOfOptions(const QString& command, const BatchOptions& o, QStringList& paths,
                    QTextStream& err) {
    paths = o.paths;
    if (o.pathsFrom.isEmpty()) return true;
    QFile file(o.pathsFrom);
    if (!file.open(QIODevice::ReadOnly)) {
        err << "vellora-cli " << command << ": cannot read " << o.pathsFrom << ": "
            << file.errorString() << "\n";
        return false;
    }
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine()).remove(QLatin1Char('\n'));
        if (!line.trimmed().isEmpty()) paths.append(line);
    }
    return true;
}

// With `analyse`, files named or found are looked at before the run (see recordsOfFiles).
bool collectDocuments(const QString& command, const BatchOptions& o, const QStringList& paths,
                      bool analyse, CPDFDocmentsList& documents, QTextStream& err) {
    if (!o.documentsFile.isEmpty()) {
        QString error;
        if (!ImportDocumentList(documents, o.documentsFile, &error)) {
            err << "vellora-cli " << command << ": cannot read the document list "
                << o.documentsFile << ": " << error << "\n";
            return false;
        }
        // A list file may claim any page count: each document's plan waits for the count the
        // worker finds when it loads the document.
        for (CPDFDocmentsData& d : documents) d.FilePageCount = -1;
        return true;
    }
    QStringList files;
    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            PdfFolderSearch search(path, o.filter, o.recursive);
            search.includeBackups = o.includeBackups;
            files += search.run();
            if (!search.errorText().isEmpty()) {
                err << "vellora-cli " << command << ": " << path << ": " << search.errorText()
                    << "\n";
                return false;
            }
        } else if (info.isFile()) {
            files += path;
        } else {
            err << "vellora-cli " << command << ": " << path << ": no such file or folder\n";
            return false;
        }
    }
    documents = recordsOfFiles(files, analyse, o.jobs);
    return true;
}

// Asks for the password of each chosen document that still needs one, when there is a terminal.
void unlockDocuments(CPDFDocmentsList& documents, const std::vector<bool>& chosen) {
    for (int i = 0; i < documents.size(); ++i) {
        if (!chosen[i] || documents[i].FileIsLock != 0 || g_interrupted) continue;
        const std::optional<QString> password =
            askPasswordOnTerminal(QStringLiteral("Password for %1: ").arg(documents[i].FileName));
        if (!password || password->isEmpty()) continue;
        if (!UnlockDocument(documents, i, *password)) {
            QTextStream(stderr) << documents[i].FileName << ": wrong password\n";
        }
    }
}

// What the selection left out, for whoever watches a shard or a run again.
void printSelection(QTextStream& err, const QString& command, const RunShard& shard,
                    const RunSelection& selection, int documents) {
    const int done = selection.inShard - selection.count;
    if (shard.count > 1) {
        err << "vellora-cli " << command << ": shard " << shard.index << "/" << shard.count
            << " takes " << selection.inShard << " of the " << documents << " documents";
        if (done > 0) err << ", " << done << " of them done before";
        err << "\n";
    } else if (done > 0) {
        err << "vellora-cli " << command << ": " << done << " of the " << documents
            << " documents were done before\n";
    }
    err.flush();
}

}  // namespace

int runBatch(const QString& command, const BatchOptions& options, const CWatermarkList& watermarks,
             RunParameters parameters) {
    QTextStream err(stderr);
    const QString prefix = QStringLiteral("vellora-cli ") + command + QStringLiteral(": ");
    QString error;
    const std::optional<RunShard> shard = shardOfOptions(options, error);
    if (!shard) {
        err << prefix << error << "\n";
        return kExitUsage;
    }
    // Appending nothing makes the file, or shows that it cannot be written, before any work.
    if (!options.resultsFile.isEmpty() && !appendLineLocked(options.resultsFile, {}, error)) {
        err << prefix << error << "\n";
        return kExitUsage;
    }
    // Without a terminal nobody can give a password, so no file is opened before the run: a
    // protected one fails there with "102", as it would after an unanswered question.
    const bool analyse = runsOnTerminal();
    parameters.recordsFromNamesOnly = !analyse && options.documentsFile.isEmpty();
    parameters.removeStaleTemporaryFiles = shard->count == 1;
    QStringList paths;
    if (!pathsOfOptions(command, options, paths, err)) return kExitUsage;
    if (shard->count > 1 && !checkShardedSearch(options, paths, parameters, error)) {
        err << prefix << error << "\n";
        return kExitUsage;
    }
    CPDFDocmentsList documents;
    if (!collectDocuments(command, options, paths, analyse, documents, err)) return kExitUsage;
    if (documents.isEmpty()) {
        err << prefix << "no PDF documents found\n";
        return kExitUsage;
    }
    RunSelection selection;
    int unreadLines = 0;
    const bool inPlace = parameters.mode == RunMode::Save ||
                         parameters.mode == RunMode::SaveAndPrint ||
                         parameters.mode == RunMode::RemoveWatermarks;
    if (!selectDocuments(options, *shard, documents, inPlace, selection, unreadLines, error)) {
        err << prefix << error << "\n";
        return kExitUsage;
    }
    if (unreadLines > 0) {
        err << prefix << "warning: " << unreadLines
            << " lines of the --skip-done results are no records (cut short?); their "
               "documents are not taken as done\n";
    }
    printSelection(err, command, *shard, selection, int(documents.size()));

    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    unlockDocuments(documents, selection.chosen);
    if (g_interrupted) return kExitInterrupted;
    buildPagePlans(documents, parameters.settings, watermarks);

    BatchRun run(documents, watermarks, parameters);
    run.workOnlyOn(selection.chosen);
    g_control.store(&run.control());
    if (g_interrupted) run.control().requestStop();

    ProgressBar progress(selection.count);
    RunOutput output(command, options.json, options.resultsFile);
    // Observer calls come one at a time, so these need no lock.
    std::vector<QElapsedTimer> clocks(documents.size());
    bool resultsLost = false;
    RunObserver observer;
    observer.documentStarted = [&](int index) {
        clocks[index].start();
        progress.started(documents[index].FileName);
    };
    observer.documentFinished = [&](int index, const DocumentResult& r) {
        progress.clear();
        const double seconds = clocks[index].isValid() ? clocks[index].nsecsElapsed() / 1e9 : 0;
        // A document stamped without its record would be stamped again by a run that leaves out
        // the done ones: nothing more is stamped once a record cannot be written.
        if (!output.document(documents[index], r, seconds) && !resultsLost) {
            resultsLost = true;
            run.control().requestStop();
        }
        progress.finished(r.pages);
    };
    run.setObserver(observer);
    const RunResults results = run.run();
    g_control.store(nullptr);
    progress.clear();

    output.totals(results);
    if (resultsLost) return kExitSomeFailed;
    if (results.cancelled || g_interrupted) return kExitInterrupted;
    return results.failed > 0 ? kExitSomeFailed : kExitOk;
}

}  // namespace vellora::cli
