/*
 * Implements the run command, which stamps watermarks onto PDF files. It parses the stamping
 * options (watermark choice, page list, parity, scale, mode, output and printing). It then loads
 * the watermark list, settles which entries are ticked and checks them, and loads the batch
 * settings. The command-line page and scale options are laid over those settings, and save-as is
 * resolved to a target folder or file. Everything then goes to runBatch. The overrides must come
 * after loadBatchSettings so the command line wins over the loaded settings.
 */
#include <QDir>
#include <QFileInfo>
#include <QTextStream>

#include <optional>

#include "cli/batch_execution.h"
#include "cli/batch_options.h"
#include "cli/cli_commands.h"
#include "cli/common_options.h"
#include "engine/page_plan.h"
#include "rules/page_list_check.h"

namespace vellora::cli {

namespace {

// Describes the shared sections plus the run-specific options that parseOptions below takes
// besides the batch options.
void printRunUsage(QTextStream& out) {
    const QString command = QStringLiteral("run");
    out << "Usage: vellora-cli run [OPTIONS] PATH...\n"
           "\n"
           "Stamps the ticked watermarks of a watermark list onto PDF files and saves, saves as,\n"
           "prints, or saves and prints them. Each PATH is a PDF file or a folder.\n"
           "\n";
    printDocumentOptionsHelp(out, command);
    out << "\n"
           "Watermarks:\n"
           "  --watermarks FILE     watermark list (\"*.wlis\" or \"RunVar.ini\"); its ticked\n"
           "                        entries take part (default: the user's \"RunVar.ini\")\n"
           "                          vellora-cli run --watermarks examples/sample-watermarks.wlis "
           "a.pdf\n"
           "  --all                 tick every entry of the list\n"
           "                          vellora-cli run --watermarks mine.wlis --all a.pdf\n"
           "  --only NAME           use only the entry named NAME (repeatable)\n"
           "                          vellora-cli run --only Confidential --only Logo a.pdf\n"
           "  --replace             first take off what earlier runs stamped of each watermark\n"
           "                        used (by name), so that it replaces itself instead of being\n"
           "                        there twice (default: \"ReplaceSameName\" of \"Vellora.ini\")\n"
           "                          vellora-cli run --replace --only Draft a.pdf\n"
           "\n";
    printBackupOptionsHelp(out, command);
    out << "  --pages LIST          stamp only these pages, e.g. \"1,7,10-15,-1\" (-1 = last "
           "page)\n"
           "  --odd, --even         stamp only odd or only even pages\n"
           "                          vellora-cli run --pages 1-10 --odd a.pdf\n"
           "  --scale PERCENT       shrink each stamped page to PERCENT first\n"
           "  --scale-position CELL where the shrunk page goes: 2 6 8 / 1 3 5 / 0 4 7 (3 centre)\n"
           "                          vellora-cli run --scale 80 --scale-position 6 a.pdf\n"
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
           "a.pdf\n";
    printJobsOptionHelp(out, command);
    out << "\n";
    printClusterOptionsHelp(out, command);
    out << "\n";
    printPasswordsAndExitHelp(out, QStringLiteral("all documents succeeded"));
}

// Collects the command-line state before any settings are loaded. parity is -1 for neither --odd
// nor --even, 1 for odd and 2 for even. scale and scalePosition stay unset unless given, so
// applyPageOverrides leaves the loaded values alone for them.
struct Options {
    BatchOptions batch;
    CommonOptions common;
    bool all = false;
    bool replace = false;
    RunParameters parameters;
    QString pages;
    int parity = -1;
    std::optional<double> scale;
    std::optional<int> scalePosition;
    QString output;
};

// Fills the options; false with `error` set for a usage error.
bool parseOptions(const QStringList& args, Options& o, QString& error) {
    ArgumentReader reader(args);
    QString a;
    while (nextArgument(reader, o.common, a, error)) {
        // Reads the value that follows option `a` into `out`, with `error` set on failure.
        auto value = [&](QString& out) { return reader.value(a, out, error); };
        QString v;
        // Yes means a batch option took the argument, so the run-specific checks below are
        // skipped.
        const OptionTaken taken = takeBatchOption(a, reader, o.batch, error);
        if (taken == OptionTaken::Wrong) return false;
        if (taken == OptionTaken::Yes) continue;
        if (a == QLatin1String("--all")) {
            o.all = true;
        } else if (a == QLatin1String("--replace")) {
            o.replace = true;
        } else if (a == QLatin1String("--pages")) {
            if (!value(o.pages)) return false;
            // An empty or blank list is refused here with its own message, before checkPageList
            // looks at it.
            if (o.pages.trimmed().isEmpty()) {
                error = QStringLiteral("--pages needs a page list");
                return false;
            }
            // checkPageList gives the start and length of the bad part, so the error quotes only
            // that part of the list.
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
            // Whatever isUsablePageScale accepts, values above 100 are refused as well, so for
            // example "150" is a usage error.
            if (!ok || !isUsablePageScale(s) || s > 100.0) {
                error = wrongPart(a, v, v, QStringLiteral("a percentage above 0 and at most 100"));
                return false;
            }
            o.scale = s;
        } else if (a == QLatin1String("--scale-position")) {
            int cell = 0;
            if (!value(v)) return false;
            // Cells 0 to 8 inclusive are accepted, laid out as in the usage text.
            if (!parseIntInRange(v, 0, 8, cell)) {
                error = wrongPart(a, v, v, QStringLiteral("a cell from 0 to 8"));
                return false;
            }
            o.scalePosition = cell;
        } else if (a == QLatin1String("--mode")) {
            if (!value(v)) return false;
            // "add" maps to RunMode::Save. Any name not listed is a usage error.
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
            // Copies must lie between 1 and 999 inclusive.
            if (!parseIntInRange(v, 1, 999, o.parameters.copies)) {
                error = wrongPart(a, v, v, QStringLiteral("a number from 1 to 999"));
                return false;
            }
        } else if (a == QLatin1String("--print-pages")) {
            if (!value(v)) return false;
            // Splitting on '-' needs exactly one dash. For example, "3-5" gives firstPage 3 and
            // lastPage 5, while "5" or "1-2-3" is refused as a whole.
            const QStringList parts = v.split(QLatin1Char('-'));
            const QString wanted = QStringLiteral("a page from 1 to 5000 (FIRST-LAST)");
            if (parts.size() != 2) {
                error = wrongPart(a, v, v, QStringLiteral("a range FIRST-LAST of pages 1 to 5000"));
                return false;
            }
            if (!parseIntInRange(parts[0], 1, 5000, o.parameters.firstPage)) {
                error = wrongPart(a, v, parts[0], wanted);
                return false;
            }
            if (!parseIntInRange(parts[1], 1, 5000, o.parameters.lastPage)) {
                error = wrongPart(a, v, parts[1], wanted);
                return false;
            }
            // A reversed range such as "5-3" is refused, and the error quotes the last part.
            if (o.parameters.firstPage > o.parameters.lastPage) {
                error =
                    wrongPart(a, v, parts[1], QStringLiteral("a last page at or after the first"));
                return false;
            }
        } else if (a == QLatin1String("--no-collate")) {
            o.parameters.collate = false;
        } else if (!takePath(a, o.batch.paths, error)) {
            return false;
        }
    }
    // The loop can also end with an error set by nextArgument, so the error is checked after it as
    // well.
    if (!error.isEmpty()) return false;
    if (o.common.help) return true;
    if (!checkBatchOptions(o.batch, error)) return false;
    // This check comes after the help check, so --help works without --output.
    if (o.parameters.mode == RunMode::SaveAs && o.output.isEmpty()) {
        error = QStringLiteral("--mode save-as needs --output PATH");
        return false;
    }
    return true;
}

// Writes only what was given on the command line into the loaded settings. A page list sets
// SetGlRangeNORadio to 1 together with SetGlPageNO, parity goes into SetGlRangeRadio as 1 or 2,
// and a scale sets SetGlblPageSc to 1 together with SetGlPageSc.
void applyPageOverrides(const Options& o, SSetting& s) {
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
    // When --only names were given, --all changes nothing here.
    if (o.all && o.common.only.isEmpty()) {
        for (CWatermarkData& w : watermarks) w.WMOnCheck = 1;
    }
    // Returns as soon as one entry is ticked. A list with no ticked entry, including an empty
    // list, is a usage error.
    for (const CWatermarkData& w : watermarks) {
        if (w.WMOnCheck) return true;
    }
    err << "vellora-cli run: no watermark is ticked (use --all or --only NAME)\n";
    return false;
}

}  // namespace

int runRunCommand(const QStringList& args) {
    const QString command = QStringLiteral("run");
    Options o;
    QString error;
    const bool parsed = parseOptions(args, o, error);
    if (const auto exit = usageExit(command, parsed, error, o.common.help, printRunUsage))
        return *exit;
    QTextStream err(stderr);
    CWatermarkList watermarks;
    if (!loadWatermarksForCommand(command, o.common, watermarks, err)) return kExitUsage;
    // Ticking happens before checkWatermarkNumbers so that the check sees the final selection.
    if (!selectWatermarks(o, watermarks, err)) return kExitUsage;
    if (!checkWatermarkNumbers(command, watermarks, err)) return kExitUsage;

    ExtendedSettings extended;
    if (!loadBatchSettings(command, o.batch, o.common, o.parameters, extended, err))
        return kExitUsage;
    // Applied after loadBatchSettings so the command-line values replace the loaded ones.
    applyPageOverrides(o, o.parameters.settings);
    // --replace can only turn replacing on. Without it, the "ReplaceSameName" value from the
    // extended settings decides.
    o.parameters.replaceSameName = o.replace || extended.replaceSameName;

    if (o.parameters.mode == RunMode::SaveAs) {
        // A trailing "/" or an existing folder makes a folder target, created with any missing
        // parents, for example "out/demo/". Anything else, such as "out/marked.pdf", becomes an
        // absolute file path.
        if (o.output.endsWith(QLatin1Char('/')) || QFileInfo(o.output).isDir()) {
            QDir().mkpath(o.output);
            o.parameters.saveAsFolder = o.output;
        } else {
            o.parameters.saveAsPath = QFileInfo(o.output).absoluteFilePath();
        }
    }

    return runBatch(command, o.batch, watermarks, o.parameters);
}

}  // namespace vellora::cli
