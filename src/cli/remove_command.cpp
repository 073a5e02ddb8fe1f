/*
 * Implements the remove command, which takes stamped watermarks off PDF files. It parses batch and
 * common options and refuses a watermark list file. It prints the usage on request or on a usage
 * error. Otherwise it loads the batch settings and runs the batch in removal mode with an empty
 * watermark list, so the watermarks come from the documents themselves, narrowed by any --only
 * names.
 */
#include <QTextStream>

#include "cli/batch_execution.h"
#include "cli/batch_options.h"
#include "cli/cli_commands.h"
#include "cli/common_options.h"

namespace vellora::cli {

namespace {

// Builds the help from the shared document, backup, jobs and cluster sections, with the
// remove-specific watermark section placed between them.
void printRemoveUsage(QTextStream& out) {
    const QString command = QStringLiteral("remove");
    out << "Usage: vellora-cli remove [OPTIONS] PATH...\n"
           "\n"
           "Takes the watermarks that Vellora stamped off PDF files and saves each in place;\n"
           "what else the pages show stays as it is. Each PATH is a PDF file or a folder.\n"
           "A file without any of those watermarks is left untouched and reported as\n"
           "\"No watermarks to remove.\", which is not a failure.\n"
           "\n";
    printDocumentOptionsHelp(out, command);
    out << "\n"
           "Watermarks:\n"
           "  --only NAME           take off only the watermark named NAME (repeatable; default:\n"
           "                        every watermark)\n"
           "                          vellora-cli remove --only Draft --only Logo a.pdf\n"
           "\n";
    printBackupOptionsHelp(out, command);
    out << "\n"
           "Action:\n";
    printJobsOptionHelp(out, command);
    out << "\n";
    printClusterOptionsHelp(out, command);
    out << "\n";
    printPasswordsAndExitHelp(out,
                              QStringLiteral("every document succeeded or had nothing to remove"));
}

// Fills the options; false with `error` set for a usage error.
bool parseOptions(const QStringList& args, BatchOptions& o, CommonOptions& common, QString& error) {
    ArgumentReader reader(args);
    QString a;
    // Each argument is offered to the batch options first. If they do not take it, it is treated
    // as a path. Wrong means a batch option was recognised but its value was rejected, with the
    // error already set.
    while (nextArgument(reader, common, a, error)) {
        const OptionTaken taken = takeBatchOption(a, reader, o, error);
        if (taken == OptionTaken::Wrong) return false;
        if (taken == OptionTaken::No && !takePath(a, o.paths, error)) return false;
    }
    // The loop can also end with an error set by nextArgument itself, so the error is checked here
    // and not only inside the loop.
    if (!error.isEmpty()) return false;
    // With help requested, the remaining checks are skipped so the usage prints even when other
    // options are incomplete.
    if (common.help) return true;
    // The watermarks are found in the documents: a list would be read for nothing, and a user
    // might think only its watermarks were taken off.
    if (!common.watermarksFile.isEmpty()) {
        error = QStringLiteral("--watermarks is not an option here: name watermarks with --only");
        return false;
    }
    return checkBatchOptions(o, error);
}

}  // namespace

int runRemoveCommand(const QStringList& args) {
    const QString command = QStringLiteral("remove");
    BatchOptions options;
    CommonOptions common;
    QString error;
    const bool parsed = parseOptions(args, options, common, error);
    // usageExit yields an exit status when parsing failed or help was asked for. Otherwise it
    // yields nothing and the command goes on.
    if (const auto exit = usageExit(command, parsed, error, common.help, printRemoveUsage))
        return *exit;
    QTextStream err(stderr);
    RunParameters parameters;
    parameters.mode = RunMode::RemoveWatermarks;
    // An empty --only list means every watermark is taken off, as the usage text states.
    parameters.removeOnly = common.only;
    ExtendedSettings extended;
    if (!loadBatchSettings(command, options, common, parameters, extended, err)) return kExitUsage;
    // No watermark list is passed because the watermarks to remove are found in the documents.
    return runBatch(command, options, CWatermarkList(), parameters);
}

}  // namespace vellora::cli
