/*
 * Turns each document's result into one JSON line, appends such lines to a results file that many
 * processes may share, and reads those files back into one record per document path. The outcome
 * codes come from one table, used by both the writer and the reader. resultLine and
 * parseResultLine are inverses for every field except a left-out watermark's index.
 * appendLineLocked writes one finished line under a whole-file lock. readLastResults folds many
 * files into a map keyed by path.
 */
#include "engine/run_results_file.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace vellora {

namespace {

struct OutcomeName {
    DocumentOutcome outcome;
    const char* code;
};

// Both directions search this table linearly, so each code must be unique for outcomeFromCode to
// give back the outcome it was written for.
constexpr OutcomeName kOutcomes[] = {
    {DocumentOutcome::Succeeded, "succeeded"},
    {DocumentOutcome::LoadFailed, "load-failed"},
    {DocumentOutcome::NeedsPassword, "needs-password"},
    {DocumentOutcome::SaveFailed, "save-failed"},
    {DocumentOutcome::PrintFailed, "print-failed"},
    {DocumentOutcome::BackupFailed, "backup-failed"},
    {DocumentOutcome::Duplicate, "duplicate"},
    {DocumentOutcome::NothingToRemove, "nothing-to-remove"},
    {DocumentOutcome::Stopped, "stopped"},
};

}  // namespace

QString outcomeCode(DocumentOutcome outcome) {
    for (const OutcomeName& o : kOutcomes) {
        if (o.outcome == outcome) return QString::fromLatin1(o.code);
    }
    // An outcome missing from the table is written as "stopped".
    return QStringLiteral("stopped");
}

std::optional<DocumentOutcome> outcomeFromCode(const QString& code) {
    for (const OutcomeName& o : kOutcomes) {
        if (code == QLatin1String(o.code)) return o.outcome;
    }
    return std::nullopt;
}

bool isFailure(DocumentOutcome outcome) {
    switch (outcome) {
        case DocumentOutcome::Succeeded:
        case DocumentOutcome::Duplicate:
        // Duplicate and NothingToRemove leave the file as it was, so they do not count against the
        // run.
        case DocumentOutcome::NothingToRemove:
            return false;
        default:
            return true;
    }
}

QByteArray resultLine(const ResultRecord& r) {
    QJsonObject o;
    o.insert(QStringLiteral("path"), r.path);
    o.insert(QStringLiteral("output"), r.output);
    o.insert(QStringLiteral("backup"), r.backup);
    o.insert(QStringLiteral("outcome"), outcomeCode(r.outcome));
    o.insert(QStringLiteral("note"), r.note);
    // A missing "detail" reads back as an empty string, so omitting it here loses nothing.
    if (!r.detail.isEmpty()) o.insert(QStringLiteral("detail"), r.detail);
    QJsonArray leftOut;
    for (const LeftOutWatermark& w : r.leftOut) {
        leftOut.append(QJsonObject{{QStringLiteral("watermark"), w.name},
                                   {QStringLiteral("reason"), w.reason}});
    }
    o.insert(QStringLiteral("left_out"), leftOut);
    o.insert(QStringLiteral("pages"), r.pages);
    o.insert(QStringLiteral("seconds"), r.seconds);
    // Compact JSON escapes newlines inside strings, so the record is exactly one line, which
    // readLastResults splits on.
    return QJsonDocument(o).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<ResultRecord> parseResultLine(const QByteArray& line) {
    const QJsonDocument doc = QJsonDocument::fromJson(line);
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    const std::optional<DocumentOutcome> outcome =
        outcomeFromCode(o.value(QStringLiteral("outcome")).toString());
    ResultRecord r;
    r.path = o.value(QStringLiteral("path")).toString();
    // A line with no path or an unknown outcome code is rejected, and the caller counts it in
    // skipped.
    if (!outcome || r.path.isEmpty()) return std::nullopt;
    r.outcome = *outcome;
    r.output = o.value(QStringLiteral("output")).toString();
    r.backup = o.value(QStringLiteral("backup")).toString();
    r.note = o.value(QStringLiteral("note")).toString();
    r.detail = o.value(QStringLiteral("detail")).toString();
    for (const QJsonValue& v : o.value(QStringLiteral("left_out")).toArray()) {
        const QJsonObject w = v.toObject();
        // The run's watermark list is not recorded, so the index cannot be restored and stays -1.
        r.leftOut.append({-1, w.value(QStringLiteral("watermark")).toString(),
                          w.value(QStringLiteral("reason")).toString()});
    }
    // A record without a page count keeps -1, meaning unknown.
    r.pages = o.value(QStringLiteral("pages")).toInt(-1);
    r.seconds = o.value(QStringLiteral("seconds")).toDouble();
    return r;
}

bool appendLineLocked(const QString& path, const QByteArray& line, QString& error) {
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) {
        error = QStringLiteral("cannot open %1: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
        return false;
    }
    // flock for local processes; the fcntl record lock also reaches other machines over NFS.
    struct flock whole {};
    // The zeroed struct leaves l_start and l_len at 0, so the lock covers the whole file however
    // far it grows, and F_SETLKW blocks until it is granted.
    whole.l_type = F_WRLCK;
    whole.l_whence = SEEK_SET;
    bool ok = ::fcntl(fd, F_SETLKW, &whole) == 0;
    // A short write counts as a failure.
    ok = ok && ::write(fd, line.constData(), size_t(line.size())) == line.size();
    // The data is synced before close releases the lock, so the next writer appends after a line
    // that has reached storage.
    ok = ok && ::fdatasync(fd) == 0;
    if (!ok) {
        error = QStringLiteral("cannot write %1: %2")
                    .arg(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    ::close(fd);  // releases the lock
    return ok;
}

bool readLastResults(const QStringList& files, std::map<QString, ResultRecord>& results,
                     int& skipped, QString& error) {
    for (const QString& path : files) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
            // Records from files read earlier stay in the map.
            return false;
        }
        // The empty piece after the final newline is skipped by the blank-line test below.
        for (const QByteArray& line : file.readAll().split('\n')) {
            if (line.trimmed().isEmpty()) continue;
            if (std::optional<ResultRecord> r = parseResultLine(line)) {
                const auto known = results.find(r->path);
                // For example, if file A records p as succeeded and file B later records p as
                // save-failed, succeeded is kept. If p is save-failed first and a duplicate record
                // follows, save-failed is kept.
                if (known != results.end() &&
                    (known->second.outcome == DocumentOutcome::Succeeded ||
                     r->outcome == DocumentOutcome::Duplicate)) {
                    continue;
                }
                results.insert_or_assign(r->path, *r);
            } else {
                ++skipped;
            }
        }
    }
    return true;
}

}  // namespace vellora
