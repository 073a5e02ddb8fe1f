#include "cli/batch_execution.h"

#include <QFileInfo>
#include <QTextStream>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "cli/terminal_password.h"
#include "documents/add_pdf_to_list.h"
#include "documents/document_list_file.h"
#include "documents/pdf_folder_search.h"
#include "documents/unlock_document.h"
#include "engine/batch_run.h"
#include "engine/page_plan.h"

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
        std::atomic<int> next{0};
        auto work = [&] {
            for (int i = next++; i < files.size(); i = next++) AddPdfToList(one[i], files.at(i));
        };
        std::vector<std::thread> threads;
        for (int t = 1; t < std::min<int>(jobs, files.size()); ++t) threads.emplace_back(work);
        work();
        for (std::thread& t : threads) t.join();
        for (const CPDFDocmentsList& added : one) records += added;
    }
    CPDFDocmentsList unique;
    appendNewDocuments(unique, records);
    return unique;
}

// With `analyse`, files named or found are looked at before the run (see recordsOfFiles).
bool collectDocuments(const QString& command, const BatchOptions& o, bool analyse,
                      CPDFDocmentsList& documents, QTextStream& err) {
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
    for (const QString& path : o.paths) {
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

// Asks for the password of each document that still needs one, when there is a terminal.
void unlockDocuments(CPDFDocmentsList& documents) {
    for (int i = 0; i < documents.size(); ++i) {
        if (documents[i].FileIsLock != 0 || g_interrupted) continue;
        const std::optional<QString> password =
            askPasswordOnTerminal(QStringLiteral("Password for %1: ").arg(documents[i].FileName));
        if (!password || password->isEmpty()) continue;
        if (!UnlockDocument(documents, i, *password)) {
            QTextStream(stderr) << documents[i].FileName << ": wrong password\n";
        }
    }
}

// Progress on a terminal: one line redrawn in place; otherwise nothing until the results.
class ProgressLine {
  public:
    explicit ProgressLine(int total) : m_total(total), m_tty(isatty(STDERR_FILENO) == 1) {}
    void show(int done, const QString& name) {
        if (!m_tty) return;
        constexpr int kWidth = 30;
        const int filled = m_total > 0 ? done * kWidth / m_total : kWidth;
        QTextStream err(stderr);
        err << "\r[" << QString(filled, QLatin1Char('#'))
            << QString(kWidth - filled, QLatin1Char(' ')) << "] " << done << "/" << m_total << " "
            << name.left(40) << "\x1b[K";
        err.flush();
    }
    void clear() {
        if (!m_tty) return;
        QTextStream err(stderr);
        err << "\r\x1b[K";
        err.flush();
    }

  private:
    int m_total;
    bool m_tty;
};

}  // namespace

int runBatch(const QString& command, const BatchOptions& options, const CWatermarkList& watermarks,
             RunParameters parameters) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Without a terminal nobody can give a password, so no file is opened before the run: a
    // protected one fails there with "102", as it would after an unanswered question.
    const bool analyse = runsOnTerminal();
    parameters.recordsFromNamesOnly = !analyse && options.documentsFile.isEmpty();
    CPDFDocmentsList documents;
    if (!collectDocuments(command, options, analyse, documents, err)) return kExitUsage;
    if (documents.isEmpty()) {
        err << "vellora-cli " << command << ": no PDF documents found\n";
        return kExitUsage;
    }

    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    unlockDocuments(documents);
    if (g_interrupted) return kExitInterrupted;
    buildPagePlans(documents, parameters.settings, watermarks);

    BatchRun run(documents, watermarks, parameters);
    g_control.store(&run.control());
    if (g_interrupted) run.control().requestStop();

    ProgressLine progress(static_cast<int>(documents.size()));
    int reported = 0;
    RunObserver observer;
    observer.documentStarted = [&](int index) {
        progress.show(reported, documents[index].FileName);
    };
    observer.documentFinished = [&](int index, const DocumentResult& r) {
        progress.clear();
        const CPDFDocmentsData& d = documents[index];
        if (r.outcome == DocumentOutcome::Stopped) {
            out << d.FileName << ": stopped, left unchanged\n";
        } else {
            out << d.FileName << ": " << r.note;
            if (!r.outputPath.isEmpty()) out << " -> " << r.outputPath;
            if (r.outcome != DocumentOutcome::Succeeded && !r.detail.isEmpty()) {
                out << " (" << r.detail << ")";
            }
            out << "\n";
        }
        out.flush();
        // The outcome stands, but what the document went without is said.
        for (const LeftOutWatermark& w : r.leftOut) {
            err << "vellora-cli " << command << ": warning: " << d.FileName << ": watermark \""
                << w.name << "\" left out: " << w.reason << "\n";
        }
        for (const QString& warning : r.warnings) {
            err << "vellora-cli " << command << ": warning: " << d.FileName << ": " << warning
                << "\n";
        }
        err.flush();
        ++reported;
        progress.show(reported, QString());
    };
    run.setObserver(observer);
    const RunResults results = run.run();
    g_control.store(nullptr);
    progress.clear();

    out << results.succeeded << " succeeded, " << results.failed << " failed";
    if (results.nothingToRemove > 0) {
        out << ", " << results.nothingToRemove << " with nothing to remove";
    }
    if (results.duplicates > 0) {
        out << ", " << results.duplicates
            << (results.duplicates == 1 ? " duplicate skipped" : " duplicates skipped");
    }
    if (results.cancelled) out << ", stopped by the user";
    out << "\n";
    if (results.cancelled || g_interrupted) return kExitInterrupted;
    return results.failed > 0 ? kExitSomeFailed : kExitOk;
}

}  // namespace vellora::cli
