#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <map>
#include <optional>

#include "engine/run_parameters.h"

namespace vellora {

// A word for an outcome that scripts can match: "succeeded", "load-failed", "needs-password",
// "save-failed", "print-failed", "backup-failed", "duplicate", "nothing-to-remove", "stopped".
QString outcomeCode(DocumentOutcome outcome);
std::optional<DocumentOutcome> outcomeFromCode(const QString& code);
// Whether the outcome counts as a failure of the run.
bool isFailure(DocumentOutcome outcome);

// What a results file records of one document.
struct ResultRecord {
    QString path;
    QString output;
    QString backup;
    DocumentOutcome outcome = DocumentOutcome::Stopped;
    QString note;
    QString detail;
    QList<LeftOutWatermark> leftOut;
    int pages = -1;  // unknown
    double seconds = 0;
};

// The record as one JSON line (with its newline), and back.
QByteArray resultLine(const ResultRecord& record);
std::optional<ResultRecord> parseResultLine(const QByteArray& line);

// Appends `line` to the file under an exclusive lock, in one write: processes on many machines
// may share the file (on shared storage) without their lines mixing. False with `error`.
bool appendLineLocked(const QString& path, const QByteArray& line, QString& error);

// The last record of each document (by path) in the files, in the order given: a document run
// again later counts by its later result. Except that a document once stamped stays so, whatever
// a later run of it says (and in whatever order the files of the shards come), and that a record
// of a duplicate entry never replaces another record of its path. Lines that are not records (a
// line cut short by a killed process) are counted in `skipped`. False with `error` when a file
// cannot be read.
bool readLastResults(const QStringList& files, std::map<QString, ResultRecord>& results,
                     int& skipped, QString& error);

}  // namespace vellora
