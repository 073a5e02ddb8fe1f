/*
 * Reads the batch commands' options about documents, backups, jobs, shards and output into a
 * BatchOptions. It also checks their combinations, applies the backup and signature overrides to
 * the loaded settings, and prints the help for those options. takeBatchOption handles one argument
 * at a time and answers No for arguments it does not know, so the caller can try them elsewhere.
 * checkBatchOptions looks at the whole set, so it belongs after every argument has been taken.
 */
#include "cli/batch_options.h"

#include <QThread>

#include <algorithm>

#include "engine/run_shards.h"

namespace vellora::cli {

namespace {

// How an example line of the help begins, under the text of its option.
QString exampleLead(const QString& command) {
    // The leading spaces indent the example past the option column, so it sits under the option's
    // description.
    return QStringLiteral("                          vellora-cli ") + command;
}

}  // namespace

// jobs starts at the thread count Qt reports, kept at 1 or more by std::max.
BatchOptions::BatchOptions() : jobs(std::max(1, QThread::idealThreadCount())) {}

// Returns Yes when `a` is one of these options and was taken. Returns Wrong, with `error` set,
// when its value is missing or bad, and No for any other argument. Flags set a field; the other
// options read their value through reader.
OptionTaken takeBatchOption(const QString& a, ArgumentReader& reader, BatchOptions& o,
                            QString& error) {
    // A missing value leaves reader's message in `error`.
    auto value = [&](QString& out) {
        return reader.value(a, out, error) ? OptionTaken::Yes : OptionTaken::Wrong;
    };
    // The value must also parse within low..high; otherwise the message names the option, the
    // value and the range. For example, "--jobs 300" fails against 1 to 256.
    auto number = [&](int low, int high, int& out) {
        QString v;
        if (value(v) == OptionTaken::Wrong) return OptionTaken::Wrong;
        if (parseIntInRange(v, low, high, out)) return OptionTaken::Yes;
        error = wrongPart(a, v, v, QStringLiteral("a number from %1 to %2").arg(low).arg(high));
        return OptionTaken::Wrong;
    };
    if (a == QLatin1String("--recursive")) {
        o.recursive = true;
    } else if (a == QLatin1String("--include-backups")) {
        o.includeBackups = true;
    } else if (a == QLatin1String("--filter")) {
        return value(o.filter);
    } else if (a == QLatin1String("--documents")) {
        return value(o.documentsFile);
    } else if (a == QLatin1String("--paths-from")) {
        return value(o.pathsFrom);
    } else if (a == QLatin1String("--no-backup")) {
        o.noBackup = true;
    } else if (a == QLatin1String("--backup-dir")) {
        return value(o.backupDir);
    } else if (a == QLatin1String("--break-signatures")) {
        o.breakSignatures = true;
    } else if (a == QLatin1String("--jobs")) {
        return number(1, 256, o.jobs);
    } else if (a == QLatin1String("--shard")) {
        // "auto" is stored as written. Any other value must parse as a shard now, so a malformed
        // K/N is refused while the options are read; the parsed shard itself is not kept here.
        if (value(o.shard) == OptionTaken::Wrong) return OptionTaken::Wrong;
        if (o.shard != QLatin1String("auto") && !parseRunShard(o.shard, error)) {
            return OptionTaken::Wrong;
        }
    } else if (a == QLatin1String("--shard-count")) {
        // checkBatchOptions treats a shardCount above 0 as given.
        return number(1, 1000000, o.shardCount);
    } else if (a == QLatin1String("--shard-plan")) {
        return value(o.shardPlan);
    } else if (a == QLatin1String("--results")) {
        return value(o.resultsFile);
    } else if (a == QLatin1String("--skip-done")) {
        // Each --skip-done appends one more file or folder, so the option can be repeated.
        QString v;
        if (value(v) == OptionTaken::Wrong) return OptionTaken::Wrong;
        o.skipDone.append(v);
    } else if (a == QLatin1String("--json")) {
        o.json = true;
    } else {
        return OptionTaken::No;
    }
    // Only the flag options reach this point; every option with a value has returned above.
    return OptionTaken::Yes;
}

// Checks combinations, not single values. Exactly one source of documents is allowed: PATHs or
// --paths-from on one side, --documents on the other. --shard-plan needs --shard, and
// --shard-count needs --shard auto.
bool checkBatchOptions(const BatchOptions& o, QString& error) {
    const bool pathsGiven = !o.paths.isEmpty() || !o.pathsFrom.isEmpty();
    if (!pathsGiven && o.documentsFile.isEmpty()) {
        error = QStringLiteral(
            "name at least one PDF file or folder, or --paths-from FILE, or --documents FILE");
        return false;
    }
    if (pathsGiven && !o.documentsFile.isEmpty()) {
        error = QStringLiteral("give either PATHs (or --paths-from) or --documents, not both");
        return false;
    }
    // "--shard-plan p.json" alone fails here, while adding "--shard 0/4" lets it pass.
    if (!o.shardPlan.isEmpty() && o.shard.isEmpty()) {
        error = QStringLiteral("--shard-plan goes with --shard");
        return false;
    }
    // "--shard 2/8 --shard-count 16" fails: a count is only allowed with "auto".
    if (o.shardCount > 0 && o.shard != QLatin1String("auto")) {
        error = QStringLiteral("--shard-count goes with --shard auto");
        return false;
    }
    return true;
}

// Loads the settings for the command, then lets the options override them. --no-backup turns
// global backups off, and --backup-dir turns them on with that folder. Given both, the folder wins
// because it is applied second. Returns false, having written nothing to `extended`, when the
// settings cannot be loaded.
bool loadBatchSettings(const QString& command, const BatchOptions& o, const CommonOptions& common,
                       RunParameters& parameters, ExtendedSettings& extended, QTextStream& err) {
    SSetting& s = parameters.settings;
    if (!loadSettingsForCommand(command, common, s, err)) return false;
    if (o.noBackup) s.SetGlblBkFile = 0;
    if (!o.backupDir.isEmpty()) {
        // Backups are switched back on here, whatever --no-backup set, and SetGlPagePath gets the
        // folder given.
        s.SetGlblBkFile = 1;
        s.SetGlBkRadio = 1;
        s.SetGlPagePath = o.backupDir;
    }
    extended = loadExtendedSettingsForCommand(common);
    // Signatures may be broken when the option or Vellora.ini's extended settings ask for it; the
    // option can only turn this on, never off.
    parameters.breakSignatures = o.breakSignatures || extended.breakSignatures;
    parameters.jobs = o.jobs;
    return true;
}

// Prints the document options, each followed by an example line that uses the given command name,
// so each batch command shows its own examples.
void printDocumentOptionsHelp(QTextStream& out, const QString& command) {
    const QString example = exampleLead(command);
    out << "Documents:\n"
           "  --recursive           search folders and their subfolders\n"
           "  --filter PATTERN      file names taken from folders (\"*\", \"?\"; default "
           "\"*.pdf\")\n"
        << example
        << " --recursive --filter 'invoice*' ~/invoices\n"
           "  --include-backups     also take the backup copies a run makes beside the files\n"
           "                        (\"NAME.BAK.pdf\") from folders; without it they are skipped\n"
        << example
        << " --include-backups ~/invoices\n"
           "  --documents FILE      take the documents, with their passwords, from a \"*.lis\"\n"
           "                        document list instead of PATHs\n"
        << example
        << " --documents ~/batch.lis\n"
           "  --paths-from FILE     take the PATHs from FILE, one per line (for lists too long\n"
           "                        for a command line)\n"
        << example << " --paths-from archive-files.txt\n";
}

// --settings is listed here, though takeBatchOption does not take it.
void printBackupOptionsHelp(QTextStream& out, const QString& command) {
    const QString example = exampleLead(command);
    out << "Settings (read from the \"Setting\" section and from \"Vellora.ini\" in the same\n"
           "folder, overridden for this run):\n"
           "  --settings FILE       read the settings from FILE (default: the user's "
           "\"RunVar.ini\")\n"
        << example
        << " --settings office/RunVar.ini a.pdf\n"
           "  --no-backup           make no backup copies\n"
        << example
        << " --no-backup a.pdf\n"
           "  --backup-dir DIR      put backup copies into DIR (default: NAME.BAK.pdf beside it)\n"
        << example
        << " --backup-dir ~/backups a.pdf\n"
           "  --break-signatures    change a signed document even where that breaks its\n"
           "                        signatures (a protected or damaged file); without it such\n"
           "                        a document fails (default: \"BreakSignatures\" of\n"
           "                        \"Vellora.ini\")\n"
        << example << " --break-signatures contracts/\n";
}

// The text ends with the -h, --help line, closing the option list.
void printJobsOptionHelp(QTextStream& out, const QString& command) {
    out << "  --jobs N              work on N documents at the same time (default: the number\n"
           "                        of cores); results are reported in list order either way\n"
        << exampleLead(command)
        << " --jobs 2 ~/invoices\n"
           "  -h, --help            show this help\n";
}

// The scheduler variables named here are SLURM_ARRAY_TASK_ID and JOB_COMPLETION_INDEX; the latter
// needs --shard-count.
void printClusterOptionsHelp(QTextStream& out, const QString& command) {
    const QString example = exampleLead(command);
    out << "Cluster runs and scripts:\n"
           "  --shard K/N           work only on the K-th of N slices of the documents (K from\n"
           "                        0), as one of N processes started alike: slices hold about\n"
           "                        as many pages each, and backup and output names are those\n"
           "                        of the whole run\n"
        << example
        << " --shard 2/8 --paths-from archive-files.txt\n"
           "  --shard auto          the slice the scheduler gives: a Slurm array task\n"
           "                        (SLURM_ARRAY_TASK_ID) or a Kubernetes indexed job\n"
           "                        (JOB_COMPLETION_INDEX, with --shard-count)\n"
           "  --shard-count N       the number of slices with --shard auto; a Slurm task id is\n"
           "                        then the slice itself (to run some tasks of an array again)\n"
        << example
        << " --shard auto --shard-count 16 /archive\n"
           "  --shard-plan FILE     keep the split of the list in FILE: a shard that finds none\n"
           "                        writes it, shards that find it take their slices from it\n"
           "                        instead of counting the pages of every document\n"
        << example
        << " --shard auto --shard-plan results/plan.json /archive\n"
           "  --results FILE        append one JSON line per document to FILE as it ends (path,\n"
           "                        output, backup, outcome, note, watermarks left out, pages,\n"
           "                        seconds); many processes may share the file\n"
        << example
        << " --results results/part-3.jsonl /archive\n"
           "  --skip-done FILE      leave out the documents the results FILE (or the \"*.jsonl\"\n"
           "                        files of a folder) record as \"succeeded\" (repeatable)\n"
        << example
        << " --skip-done results/ --results results/again.jsonl /archive\n"
           "  --json                print one JSON line per document and a last line of totals\n"
           "                        instead of text\n"
        << example << " --json a.pdf\n";
}

// allSucceeded is the text after "0", so each command says in its own words when it exits with 0.
// Codes 1 and 130 are the values of kExitSomeFailed and kExitInterrupted.
void printPasswordsAndExitHelp(QTextStream& out, const QString& allSucceeded) {
    out << "Passwords of protected files come from the \"*.lis\" file or are asked on the "
           "terminal\n"
           "(input not shown); never from the command line or the environment. A protected file\n"
           "without its password fails with code 102. Files named or found in folders are looked\n"
           "at for passwords before the run only when standard input is a terminal; otherwise\n"
           "each is first opened by the run itself.\n"
           "\n"
           "Exit status: 0 "
        << allSucceeded
        << ", 1 some failed, 2 usage or input error,\n"
           "130 interrupted (Ctrl+C stops after the current step; that document stays "
           "unchanged).\n";
}

}  // namespace vellora::cli
