#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <QThread>

#include <signal.h>
#include <unistd.h>

#include <atomic>
#include <optional>
#include <thread>
#include <vector>

#include "cli/cli_commands.h"
#include "cli/common_options.h"
#include "cli/terminal_password.h"
#include "documents/add_pdf_to_list.h"
#include "documents/document_list_file.h"
#include "documents/pdf_folder_search.h"
#include "documents/unlock_document.h"
#include "engine/batch_run.h"
#include "engine/page_plan.h"
#include "model/data_folder.h"
#include "model/watermark_list_store.h"
#include "rules/page_list_check.h"
#include "settings/settings.h"

namespace vellora::cli {

namespace {

constexpr int kExitSomeFailed = 1;
constexpr int kExitInterrupted = 130;

void printRunUsage(QTextStream& out) {
    out << "Usage: vellora-cli run [OPTIONS] PATH...\n"
           "\n"
           "Stamps the ticked watermarks of a watermark list onto PDF files and saves, saves as,\n"
           "prints, or saves and prints them. Each PATH is a PDF file or a folder.\n"
           "\n"
           "Documents:\n"
           "  --recursive           search folders and their subfolders\n"
           "  --filter PATTERN      file names taken from folders (\"*\", \"?\"; default "
           "\"*.pdf\")\n"
           "                          vellora-cli run --recursive --filter 'invoice*' ~/invoices\n"
           "  --include-backups     also take the backup copies a run makes beside the files\n"
           "                        (\"NAME.BAK.pdf\") from folders; without it they are skipped\n"
           "                          vellora-cli run --include-backups ~/invoices\n"
           "  --documents FILE      take the documents, with their passwords, from a \"*.lis\"\n"
           "                        document list instead of PATHs\n"
           "                          vellora-cli run --documents ~/batch.lis\n"
           "\n"
           "Watermarks:\n"
           "  --watermarks FILE     watermark list (\"*.wlis\" or \"RunVar.ini\"); its ticked\n"
           "                        entries take part (default: the user's \"RunVar.ini\")\n"
           "                          vellora-cli run --watermarks examples/sample-watermarks.wlis "
           "a.pdf\n"
           "  --all                 tick every entry of the list\n"
           "                          vellora-cli run --watermarks mine.wlis --all a.pdf\n"
           "  --only NAME           use only the entry named NAME (repeatable)\n"
           "                          vellora-cli run --only Confidential --only Logo a.pdf\n"
           "\n"
           "Settings (read from the \"Setting\" section and from \"Vellora.ini\" in the same\n"
           "folder, overridden for this run):\n"
           "  --settings FILE       read the settings from FILE (default: the user's "
           "\"RunVar.ini\")\n"
           "                          vellora-cli run --settings office/RunVar.ini a.pdf\n"
           "  --no-backup           make no backup copies\n"
           "                          vellora-cli run --no-backup a.pdf\n"
           "  --backup-dir DIR      put backup copies into DIR (default: NAME.BAK.pdf beside it)\n"
           "                          vellora-cli run --backup-dir ~/backups a.pdf\n"
           "  --pages LIST          stamp only these pages, e.g. \"1,7,10-15,-1\" (-1 = last "
           "page)\n"
           "  --odd, --even         stamp only odd or only even pages\n"
           "                          vellora-cli run --pages 1-10 --odd a.pdf\n"
           "  --scale PERCENT       shrink each stamped page to PERCENT first\n"
           "  --scale-position CELL where the shrunk page goes: 2 6 8 / 1 3 5 / 0 4 7 (3 centre)\n"
           "                          vellora-cli run --scale 80 --scale-position 6 a.pdf\n"
           "  --break-signatures    stamp a signed document even where that breaks its\n"
           "                        signatures (a protected or damaged file); without it such\n"
           "                        a document fails (default: \"BreakSignatures\" of\n"
           "                        \"Vellora.ini\")\n"
           "                          vellora-cli run --break-signatures contracts/\n"
           "\n"
           "Action:\n"
           "  --mode MODE           add (save in place, default), save-as, print, add-and-print\n"
           "  --output PATH         save-as target: a file name, which gets \"(name)\" inserted\n"
           "                        for each of several documents, or an existing folder (or one\n"
           "                        ending in \"/\"), where each document keeps its own name\n"
           "                          vellora-cli run --mode save-as --output out/marked.pdf a.pdf "
           "b.pdf\n"
           "                          vellora-cli run --mode save-as --output out/demo/ "
           "examples/documents\n"
           "  --printer NAME        CUPS destination (default: the default destination)\n"
           "  --copies N            number of copies (default 1)\n"
           "  --print-pages FIRST-LAST  print only these pages (default: all)\n"
           "  --no-collate          print each page of the range as a job of its own\n"
           "                          vellora-cli run --mode add-and-print --print-pages 3-5 "
           "--no-collate a.pdf\n"
           "                          vellora-cli run --mode print --printer office --copies 2 "
           "a.pdf\n"
           "  --jobs N              stamp N documents at the same time (default: the number of\n"
           "                        cores); results are reported in list order either way\n"
           "                          vellora-cli run --jobs 2 ~/invoices\n"
           "  -h, --help            show this help\n"
           "\n"
           "Passwords of protected files come from the \"*.lis\" file or are asked on the "
           "terminal\n"
           "(input not shown); never from the command line or the environment. A protected file\n"
           "without its password fails with code 102. Files named or found in folders are looked\n"
           "at for passwords before the run only when standard input is a terminal; otherwise\n"
           "each is first opened by the run itself.\n"
           "\n"
           "Exit status: 0 all documents succeeded, 1 some failed, 2 usage or input error,\n"
           "130 interrupted (Ctrl+C stops after the current step; that document stays "
           "unchanged).\n";
}

std::atomic<RunControl*> g_control{nullptr};
volatile sig_atomic_t g_interrupted = 0;

void onInterrupt(int) {
    g_interrupted = 1;
    if (RunControl* control = g_control.load()) control->requestStop();
}

struct Options {
    QStringList paths;
    bool recursive = false;
    bool includeBackups = false;
    QString filter = QStringLiteral("*.pdf");
    QString documentsFile;
    CommonOptions common;
    bool all = false;
    RunParameters parameters;
    bool noBackup = false;
    bool breakSignatures = false;
    QString backupDir;
    QString pages;
    int parity = -1;
    std::optional<double> scale;
    std::optional<int> scalePosition;
    QString output;
};

bool parseInt(const QString& text, int low, int high, int& value) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high) return false;
    value = v;
    return true;
}

// "--copies \"0\": \"0\" is not a number from 1 to 999": the option, its value and the part of it
// that is wrong.
QString wrongPart(const QString& option, const QString& value, const QString& part,
                  const QString& wanted) {
    return QStringLiteral("%1 \"%2\": \"%3\" is not %4").arg(option, value, part, wanted);
}

// Fills the options; false with `error` set for a usage error.
bool parseOptions(const QStringList& args, Options& o, QString& error) {
    o.parameters.jobs = std::max(1, QThread::idealThreadCount());
    ArgumentReader reader(args);
    QString a;
    while (nextArgument(reader, o.common, a, error)) {
        auto value = [&](QString& out) { return reader.value(a, out, error); };
        QString v;
        if (a == QLatin1String("--recursive")) {
            o.recursive = true;
        } else if (a == QLatin1String("--include-backups")) {
            o.includeBackups = true;
        } else if (a == QLatin1String("--filter")) {
            if (!value(o.filter)) return false;
        } else if (a == QLatin1String("--documents")) {
            if (!value(o.documentsFile)) return false;
        } else if (a == QLatin1String("--all")) {
            o.all = true;
        } else if (a == QLatin1String("--no-backup")) {
            o.noBackup = true;
        } else if (a == QLatin1String("--break-signatures")) {
            o.breakSignatures = true;
        } else if (a == QLatin1String("--backup-dir")) {
            if (!value(o.backupDir)) return false;
        } else if (a == QLatin1String("--pages")) {
            if (!value(o.pages)) return false;
            if (o.pages.trimmed().isEmpty()) {
                error = QStringLiteral("--pages needs a page list");
                return false;
            }
            const PageListCheck check = checkPageList(o.pages);
            if (!check.ok) {
                error = wrongPart(a, o.pages, o.pages.mid(check.start, check.length),
                                  QStringLiteral("a page, a page from the end or a range "
                                                 "(e.g. 1,7,10-15,-1)"));
                return false;
            }
        } else if (a == QLatin1String("--odd")) {
            o.parity = 1;
        } else if (a == QLatin1String("--even")) {
            o.parity = 2;
        } else if (a == QLatin1String("--scale")) {
            if (!value(v)) return false;
            bool ok = false;
            const double s = v.toDouble(&ok);
            if (!ok || !isUsablePageScale(s) || s > 100.0) {
                error = wrongPart(a, v, v, QStringLiteral("a percentage above 0 and at most 100"));
                return false;
            }
            o.scale = s;
        } else if (a == QLatin1String("--scale-position")) {
            int cell = 0;
            if (!value(v)) return false;
            if (!parseInt(v, 0, 8, cell)) {
                error = wrongPart(a, v, v, QStringLiteral("a cell from 0 to 8"));
                return false;
            }
            o.scalePosition = cell;
        } else if (a == QLatin1String("--mode")) {
            if (!value(v)) return false;
            if (v == QLatin1String("add")) {
                o.parameters.mode = RunMode::Save;
            } else if (v == QLatin1String("save-as")) {
                o.parameters.mode = RunMode::SaveAs;
            } else if (v == QLatin1String("print")) {
                o.parameters.mode = RunMode::Print;
            } else if (v == QLatin1String("add-and-print")) {
                o.parameters.mode = RunMode::SaveAndPrint;
            } else {
                error = QStringLiteral("unknown mode '%1'").arg(v);
                return false;
            }
        } else if (a == QLatin1String("--output")) {
            if (!value(o.output)) return false;
        } else if (a == QLatin1String("--printer")) {
            if (!value(o.parameters.printer)) return false;
        } else if (a == QLatin1String("--copies")) {
            if (!value(v)) return false;
            if (!parseInt(v, 1, 999, o.parameters.copies)) {
                error = wrongPart(a, v, v, QStringLiteral("a number from 1 to 999"));
                return false;
            }
        } else if (a == QLatin1String("--print-pages")) {
            if (!value(v)) return false;
            const QStringList parts = v.split(QLatin1Char('-'));
            const QString wanted = QStringLiteral("a page from 1 to 5000 (FIRST-LAST)");
            if (parts.size() != 2) {
                error = wrongPart(a, v, v, QStringLiteral("a range FIRST-LAST of pages 1 to 5000"));
                return false;
            }
            if (!parseInt(parts[0], 1, 5000, o.parameters.firstPage)) {
                error = wrongPart(a, v, parts[0], wanted);
                return false;
            }
            if (!parseInt(parts[1], 1, 5000, o.parameters.lastPage)) {
                error = wrongPart(a, v, parts[1], wanted);
                return false;
            }
            if (o.parameters.firstPage > o.parameters.lastPage) {
                error =
                    wrongPart(a, v, parts[1], QStringLiteral("a last page at or after the first"));
                return false;
            }
        } else if (a == QLatin1String("--no-collate")) {
            o.parameters.collate = false;
        } else if (a == QLatin1String("--jobs")) {
            if (!value(v)) return false;
            if (!parseInt(v, 1, 256, o.parameters.jobs)) {
                error = wrongPart(a, v, v, QStringLiteral("a number from 1 to 256"));
                return false;
            }
        } else if (!takePath(a, o.paths, error)) {
            return false;
        }
    }
    if (!error.isEmpty()) return false;
    if (o.common.help) return true;
    if (o.paths.isEmpty() && o.documentsFile.isEmpty()) {
        error = QStringLiteral("name at least one PDF file or folder, or --documents FILE");
        return false;
    }
    if (!o.paths.isEmpty() && !o.documentsFile.isEmpty()) {
        error = QStringLiteral("give either PATHs or --documents, not both");
        return false;
    }
    if (o.parameters.mode == RunMode::SaveAs && o.output.isEmpty()) {
        error = QStringLiteral("--mode save-as needs --output PATH");
        return false;
    }
    return true;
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
bool collectDocuments(const Options& o, bool analyse, CPDFDocmentsList& documents,
                      QTextStream& err) {
    if (!o.documentsFile.isEmpty()) {
        QString error;
        if (!ImportDocumentList(documents, o.documentsFile, &error)) {
            err << "vellora-cli run: cannot read the document list " << o.documentsFile << ": "
                << error << "\n";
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
                err << "vellora-cli run: " << path << ": " << search.errorText() << "\n";
                return false;
            }
        } else if (info.isFile()) {
            files += path;
        } else {
            err << "vellora-cli run: " << path << ": no such file or folder\n";
            return false;
        }
    }
    documents = recordsOfFiles(files, analyse, o.parameters.jobs);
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

void applySettingOverrides(const Options& o, SSetting& s) {
    if (o.noBackup) s.SetGlblBkFile = 0;
    if (!o.backupDir.isEmpty()) {
        s.SetGlblBkFile = 1;
        s.SetGlBkRadio = 1;
        s.SetGlPagePath = o.backupDir;
    }
    if (!o.pages.isEmpty()) {
        s.SetGlRangeNORadio = 1;
        s.SetGlPageNO = o.pages;
    }
    if (o.parity >= 0) s.SetGlRangeRadio = o.parity;
    if (o.scale) {
        s.SetGlblPageSc = 1;
        s.SetGlPageSc = *o.scale;
    }
    if (o.scalePosition) s.SetGlPos = *o.scalePosition;
}

// --only has ticked its entries already, and wins over --all.
bool selectWatermarks(const Options& o, CWatermarkList& watermarks, QTextStream& err) {
    if (o.all && o.common.only.isEmpty()) {
        for (CWatermarkData& w : watermarks) w.WMOnCheck = 1;
    }
    for (const CWatermarkData& w : watermarks) {
        if (w.WMOnCheck) return true;
    }
    err << "vellora-cli run: no watermark is ticked (use --all or --only NAME)\n";
    return false;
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

int runRunCommand(const QStringList& args) {
    const QString command = QStringLiteral("run");
    Options o;
    QString error;
    const bool parsed = parseOptions(args, o, error);
    if (const auto exit = usageExit(command, parsed, error, o.common.help, printRunUsage))
        return *exit;
    QTextStream out(stdout);
    QTextStream err(stderr);
    CWatermarkList watermarks;
    if (!loadWatermarksForCommand(command, o.common, watermarks, err)) return kExitUsage;
    if (!selectWatermarks(o, watermarks, err)) return kExitUsage;
    if (!checkWatermarkNumbers(command, watermarks, err)) return kExitUsage;

    SSetting settings;
    if (!loadSettingsForCommand(command, o.common, settings, err)) return kExitUsage;
    applySettingOverrides(o, settings);
    o.parameters.settings = settings;
    o.parameters.breakSignatures =
        o.breakSignatures || loadExtendedSettingsForCommand(o.common).breakSignatures;

    if (o.parameters.mode == RunMode::SaveAs) {
        if (o.output.endsWith(QLatin1Char('/')) || QFileInfo(o.output).isDir()) {
            QDir().mkpath(o.output);
            o.parameters.saveAsFolder = o.output;
        } else {
            o.parameters.saveAsPath = QFileInfo(o.output).absoluteFilePath();
        }
    }

    // Without a terminal nobody can give a password, so no file is opened before the run: a
    // protected one fails there with "102", as it would after an unanswered question.
    const bool analyse = runsOnTerminal();
    o.parameters.recordsFromNamesOnly = !analyse && o.documentsFile.isEmpty();
    CPDFDocmentsList documents;
    if (!collectDocuments(o, analyse, documents, err)) return kExitUsage;
    if (documents.isEmpty()) {
        err << "vellora-cli run: no PDF documents found\n";
        return kExitUsage;
    }

    struct sigaction action {};
    action.sa_handler = onInterrupt;
    sigemptyset(&action.sa_mask);
    sigaction(SIGINT, &action, nullptr);
    sigaction(SIGTERM, &action, nullptr);

    unlockDocuments(documents);
    if (g_interrupted) return kExitInterrupted;
    buildPagePlans(documents, settings, watermarks);

    BatchRun run(documents, watermarks, o.parameters);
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
            err << "vellora-cli run: warning: " << d.FileName << ": watermark \"" << w.name
                << "\" left out: " << w.reason << "\n";
        }
        for (const QString& warning : r.warnings) {
            err << "vellora-cli run: warning: " << d.FileName << ": " << warning << "\n";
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
