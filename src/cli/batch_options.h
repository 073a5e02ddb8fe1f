#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include "cli/common_options.h"
#include "engine/run_parameters.h"
#include "settings/extended_settings.h"

namespace vellora::cli {

// The options of the commands that change documents in a batch (run, remove): which documents,
// their backups, whether signatures may break, how many are worked on at the same time, which
// part of the list this process takes, and where the results go.
struct BatchOptions {
    QStringList paths;
    QString pathsFrom;  // a file of PATHs, one per line
    bool recursive = false;
    bool includeBackups = false;
    QString filter = QStringLiteral("*.pdf");
    QString documentsFile;
    bool noBackup = false;
    QString backupDir;
    bool breakSignatures = false;
    int jobs = 1;
    QString shard;         // "K/N", "auto", or empty for the whole list
    int shardCount = 0;    // with shard "auto"; 0: the scheduler's own count
    QString shardPlan;     // the file that keeps the split of the list for every shard
    QString resultsFile;   // one JSON line per document is appended to it
    QStringList skipDone;  // results files (or folders of them) of earlier runs
    bool json = false;     // JSON lines on standard output instead of text

    BatchOptions();
};

enum class OptionTaken { No, Yes, Wrong };

// Takes `argument`, and its value from `reader`, when it is a batch option; Wrong, with `error`
// set, when its value is missing or wrong.
OptionTaken takeBatchOption(const QString& argument, ArgumentReader& reader, BatchOptions& options,
                            QString& error);

// Once every argument is read: PATHs or --documents, one of the two. False with `error` set.
bool checkBatchOptions(const BatchOptions& options, QString& error);

// The run's settings, backups and signatures as the settings files give them and the options
// override them; `extended` is what "Vellora.ini" holds. False, with a message on `err`, when a
// settings file named with --settings does not exist.
bool loadBatchSettings(const QString& command, const BatchOptions& options,
                       const CommonOptions& common, RunParameters& parameters,
                       ExtendedSettings& extended, QTextStream& err);

// Usage text of the shared options, with examples for `command`.
void printDocumentOptionsHelp(QTextStream& out, const QString& command);
// --settings, --no-backup, --backup-dir and --break-signatures, under a settings heading.
void printBackupOptionsHelp(QTextStream& out, const QString& command);
void printJobsOptionHelp(QTextStream& out, const QString& command);
// --shard, --shard-count, --shard-plan, --results, --skip-done and --json.
void printClusterOptionsHelp(QTextStream& out, const QString& command);
// How passwords are given, and the exit statuses; `allSucceeded` says what status 0 means.
void printPasswordsAndExitHelp(QTextStream& out, const QString& allSucceeded);

}  // namespace vellora::cli
