/*
 * Reads and writes the shard plan file, a compact JSON object that holds a format word, the shard
 * and document counts, a SHA-256 digest of the path list and the first document index of each
 * shard. readShardPlan checks every field against the caller's paths and shard count before it
 * turns the starts back into one shard per document. writeShardPlan goes the other way and writes
 * the file only when none is there yet. The two helpers convert between starts and per-document
 * shards, and startsOf checks its own result by converting it back.
 */
#include "engine/shard_plan.h"

#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "pdflib/atomic_file.h"

namespace vellora {

namespace {

// Without this exact format word a JSON file is refused as "not a shard plan".
const QString kFormat = QStringLiteral("vellora shard plan");
// A plan holds a number per shard and a digest: far less than this.
constexpr qint64 kLargestPlan = 64 * 1024 * 1024;

// Each path is hashed as UTF-8 followed by a newline, so the digest changes with any path, the
// order or the count: ["a","bc"] hashes "a\nbc\n" and ["ab","c"] hashes "ab\nc\n".
QString listDigest(const QStringList& paths) {
    QCryptographicHash digest(QCryptographicHash::Sha256);
    for (const QString& path : paths) {
        digest.addData(path.toUtf8());
        digest.addData(QByteArrayView("\n", 1));
    }
    // Hex text, which readShardPlan compares string to string.
    return QString::fromLatin1(digest.result().toHex());
}

// The shard of each of `documents` whose slices begin at `starts`: nothing unless the first
// begins at 0 and none begins before the one ahead of it or after the end.
std::optional<std::vector<int>> shardsFromStarts(const std::vector<qsizetype>& starts,
                                                 qsizetype documents) {
    if (starts.empty() || starts.front() != 0) return std::nullopt;
    std::vector<int> shardOf(documents, 0);
    for (size_t shard = 0; shard < starts.size(); ++shard) {
        // The last shard runs to the end of the documents. With starts {0,3,3} of 5 documents,
        // shard 0 gets 0..2, shard 1 gets an empty slice and shard 2 gets 3..4.
        const qsizetype end = shard + 1 < starts.size() ? starts[shard + 1] : documents;
        // The first start is 0 and no start lies beyond the one after it, so every index written
        // below is inside shardOf.
        if (starts[shard] > end || end > documents) return std::nullopt;
        for (qsizetype i = starts[shard]; i < end; ++i) shardOf[i] = int(shard);
    }
    return shardOf;
}

// Where each shard's slice begins, from the shard of each document; nothing when the slices are
// not contiguous and in order.
std::optional<std::vector<qsizetype>> startsOf(const std::vector<int>& shardOf, int shardCount) {
    std::vector<qsizetype> starts;
    qsizetype next = 0;
    for (int shard = 0; shard < shardCount; ++shard) {
        while (next < qsizetype(shardOf.size()) && shardOf[next] < shard) ++next;
        starts.push_back(next);
    }
    // The round trip rejects slices that are out of order or too many. {0,1,0} gives starts {0,1},
    // and these convert back to {0,1,1}, which is not equal.
    return shardsFromStarts(starts, qsizetype(shardOf.size())) == shardOf ? std::optional(starts)
                                                                          : std::nullopt;
}

}  // namespace

std::optional<std::vector<int>> readShardPlan(const QString& file, const QStringList& paths,
                                              int shardCount, QString& error) {
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read the shard plan %1: %2").arg(file, in.errorString());
        return std::nullopt;
    }
    // At most kLargestPlan bytes are read. Text that is not a JSON object yields an empty object,
    // and its absent fields fail the checks below.
    const QJsonObject plan = QJsonDocument::fromJson(in.read(kLargestPlan)).object();
    const QJsonArray firsts = plan.value(QStringLiteral("firsts")).toArray();
    // The first check is whether this is a plan at all. An absent "shards" reads as -1, which
    // never equals the length of "firsts".
    if (plan.value(QStringLiteral("format")).toString() != kFormat ||
        firsts.size() != plan.value(QStringLiteral("shards")).toInt(-1)) {
        error = QStringLiteral("%1 is not a shard plan").arg(file);
        return std::nullopt;
    }
    // The next check is whether the plan belongs to this run: the same shard count, document count
    // and digest of the paths in their order.
    if (firsts.size() != shardCount ||
        plan.value(QStringLiteral("documents")).toInteger(-1) != paths.size() ||
        plan.value(QStringLiteral("list")).toString() != listDigest(paths)) {
        error = QStringLiteral(
                    "the shard plan %1 was made for another list of documents or number of "
                    "shards (%2 shards of %3 documents); remove it to make a new one")
                    .arg(file)
                    .arg(firsts.size())
                    .arg(plan.value(QStringLiteral("documents")).toInteger(-1));
        return std::nullopt;
    }
    std::vector<qsizetype> starts;
    // Values that are not integers become -1. A -1 anywhere either replaces the leading 0 or falls
    // below the start before it, so shardsFromStarts refuses it.
    for (const QJsonValue& first : firsts) starts.push_back(first.toInteger(-1));
    const std::optional<std::vector<int>> shardOf = shardsFromStarts(starts, paths.size());
    // The error is set only on failure. The optional result is returned either way.
    if (!shardOf) error = QStringLiteral("%1 is not a shard plan").arg(file);
    return shardOf;
}

bool writeShardPlan(const QString& file, const QStringList& paths, const std::vector<int>& shardOf,
                    int shardCount, bool& existed, QString& error) {
    existed = false;
    const std::optional<std::vector<qsizetype>> starts = startsOf(shardOf, shardCount);
    // The per-document shards must be contiguous and must cover exactly the given paths.
    if (!starts || qsizetype(shardOf.size()) != paths.size()) {
        error = QStringLiteral("cannot write the shard plan %1: the slices are not contiguous")
                    .arg(file);
        return false;
    }
    QJsonArray firsts;
    for (const qsizetype start : *starts) firsts.append(start);
    const QJsonObject plan{{QStringLiteral("format"), kFormat},
                           {QStringLiteral("shards"), shardCount},
                           {QStringLiteral("documents"), paths.size()},
                           {QStringLiteral("list"), listDigest(paths)},
                           {QStringLiteral("firsts"), firsts}};
    const QByteArray bytes = QJsonDocument(plan).toJson(QJsonDocument::Compact) + '\n';
    PendingFileOptions options;
    // Replacing is turned off, so a plan that another shard has already written stays in place and
    // the write fails instead.
    options.replaceTarget = false;
    const bool written = writeFileAtomically(
        file,
        [&](std::FILE* out, QString&) {
            // The write succeeds only if every byte reached the file.
            return std::fwrite(bytes.constData(), 1, size_t(bytes.size()), out) ==
                   size_t(bytes.size());
        },
        error, options);
    // A failed write while the file exists counts as another shard having written first. `existed`
    // is set, the error is cleared and the result is true.
    if (!written && QFileInfo::exists(file)) {
        existed = true;
        error.clear();
        return true;
    }
    return written;
}

}  // namespace vellora
