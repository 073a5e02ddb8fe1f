#pragma once

#include <QProcessEnvironment>
#include <QString>

#include <optional>
#include <vector>

namespace vellora {

// One slice of a run split over N processes (array tasks of a cluster scheduler): index K of
// N, from 0.
struct RunShard {
    int index = 0;
    int count = 1;
    bool operator==(const RunShard&) const = default;
};

// "K/N" with 0 <= K < N; nothing (with `error`) for anything else.
std::optional<RunShard> parseRunShard(const QString& text, QString& error);

// The shard a scheduler's environment gives this process: Slurm's SLURM_ARRAY_TASK_ID with
// SLURM_ARRAY_TASK_COUNT, or with SLURM_ARRAY_TASK_MIN and SLURM_ARRAY_TASK_MAX (ids counted
// from the minimum); Kubernetes' JOB_COMPLETION_INDEX with `count` (its indexed jobs do not
// export the count). A `count` above 0 makes a Slurm task id the shard itself, so that some
// tasks of an array can run again (--array=2,5) with the slices they had. Nothing, with
// `error` saying what is missing, when none is set or an array with gaps has no `count`.
std::optional<RunShard> runShardFromEnvironment(const QProcessEnvironment& environment, int count,
                                                QString& error);

// Which shard stamps each document: contiguous runs of the list whose page counts are as even as
// the documents allow (a document whose count is unknown, 0 or less, counts as one page). Every
// shard works this out alike from the same list, so no document is left out or taken twice.
std::vector<int> shardOfEachDocument(const std::vector<int>& pageCounts, int shardCount);

}  // namespace vellora
