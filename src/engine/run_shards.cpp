/*
 * Works out which slice of a run split over many processes this process is, and which documents
 * belong to each slice. The slice comes either from "K/N" text or from variables a cluster
 * scheduler sets. The documents are then divided by page weight, so every process derives the same
 * split from the same list.
 */
#include "engine/run_shards.h"

#include <QStringList>

#include <algorithm>
#include <numeric>

namespace vellora {

namespace {

// The text is trimmed first, so " 3 " parses; "3a" and "" give nothing.
std::optional<int> number(const QString& text) {
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    return ok ? std::optional<int>(n) : std::nullopt;
}

}  // namespace

std::optional<RunShard> parseRunShard(const QString& text, QString& error) {
    // "2/4" gives shard 2 of 4. "2/4/1", "4/4" and "-1/4" are rejected.
    const QStringList parts = text.split(QLatin1Char('/'));
    const std::optional<int> k = parts.size() == 2 ? number(parts[0]) : std::nullopt;
    const std::optional<int> n = parts.size() == 2 ? number(parts[1]) : std::nullopt;
    if (!k || !n || *n < 1 || *k < 0 || *k >= *n) {
        error = QStringLiteral("--shard takes K/N with 0 <= K < N (or auto), not '%1'").arg(text);
        return std::nullopt;
    }
    return RunShard{*k, *n};
}

std::optional<RunShard> runShardFromEnvironment(const QProcessEnvironment& environment, int count,
                                                QString& error) {
    const auto value = [&](const char* name) {
        const QString key = QString::fromLatin1(name);
        return environment.contains(key) ? number(environment.value(key)) : std::nullopt;
    };
    // Slurm is checked first, so if Kubernetes' index is also set, it is ignored.
    if (const std::optional<int> id = value("SLURM_ARRAY_TASK_ID")) {
        if (count > 0) {
            if (*id < 0 || *id >= count) {
                error = QStringLiteral(
                            "SLURM_ARRAY_TASK_ID %1 is not a shard of --shard-count %2 "
                            "(the array's ids are the shards, from 0)")
                            .arg(*id)
                            .arg(count);
                return std::nullopt;
            }
            // With an explicit count, the id is used as is, without subtracting the array's
            // minimum.
            return RunShard{*id, count};
        }
        const std::optional<int> min = value("SLURM_ARRAY_TASK_MIN");
        const std::optional<int> max = value("SLURM_ARRAY_TASK_MAX");
        std::optional<int> total = value("SLURM_ARRAY_TASK_COUNT");
        // An array with gaps (--array=2,5: tasks run again) does not tell the shards' number.
        const bool gaps = total && min && max && *total != *max - *min + 1;
        // For example, min 3 and max 6 with no count give a total of 4.
        if (!total && min && max) total = *max - *min + 1;
        const int first = min.value_or(0);
        if (gaps) {
            error = QStringLiteral(
                "the Slurm array has gaps between its ids, so it does not tell the number of "
                "shards: give it with --shard-count N");
            return std::nullopt;
        }
        // For example, id 7 with min 3 and total 4 gives 7-3 = 4, which is not below 4, so it is
        // rejected.
        if (!total || *total < 1 || *id < first || *id - first >= *total) {
            error = QStringLiteral(
                "SLURM_ARRAY_TASK_ID is set, but not with "
                "SLURM_ARRAY_TASK_COUNT or SLURM_ARRAY_TASK_MIN and _MAX that "
                "place it (an array of ids with steps is not supported)");
            return std::nullopt;
        }
        // For example, id 4 with min 3 gives shard 1.
        return RunShard{*id - first, *total};
    }
    if (const std::optional<int> index = value("JOB_COMPLETION_INDEX")) {
        if (count < 1 || *index < 0 || *index >= count) {
            error = QStringLiteral(
                "JOB_COMPLETION_INDEX is set: give the number of completions "
                "with --shard-count N (N above the index)");
            return std::nullopt;
        }
        return RunShard{*index, count};
    }
    error = QStringLiteral(
        "--shard auto: no scheduler set SLURM_ARRAY_TASK_ID or "
        "JOB_COMPLETION_INDEX; give --shard K/N");
    return std::nullopt;
}

std::vector<int> shardOfEachDocument(const std::vector<int>& pageCounts, int shardCount) {
    // A shard count of 0 or less gives one shard, so every document gets 0.
    const int shards = std::max(1, shardCount);
    std::vector<long long> weight(pageCounts.size());
    std::transform(pageCounts.begin(), pageCounts.end(), weight.begin(),
                   [](int pages) { return std::max(1, pages); });
    // Sums are taken in long long so large page totals cannot overflow. An empty list never
    // reaches the division.
    const long long total = std::accumulate(weight.begin(), weight.end(), 0LL);
    std::vector<int> shardOf(pageCounts.size(), 0);
    // A document goes to the shard in whose share of the pages its middle page lies.
    long long before = 0;
    for (size_t i = 0; i < weight.size(); ++i) {
        // For example, pages [10,1,1,10] with 2 shards give a total of 22. middle2 is 10, 21, 23
        // and 34, and middle2*2/44 floors to 0, 0, 1 and 1. The values never decrease, so each
        // shard gets a contiguous run.
        const long long middle2 = 2 * before + weight[i];  // twice the middle page's position
        shardOf[i] = int(std::min<long long>(shards - 1, middle2 * shards / (2 * total)));
        before += weight[i];
    }
    return shardOf;
}

}  // namespace vellora
