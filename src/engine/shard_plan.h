#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

namespace vellora {

// The split of a run's list of documents into shards, worked out once and kept in a file that
// every shard of the run reads: shards that find it never count the pages of the documents other
// shards stamp, and all of them take the slices the first one chose, whenever they start.
//
// The file names the list it was made for by a digest of the documents' paths in order, and
// holds where each contiguous slice begins.

// Reads the plan `file` made for `paths` in `shardCount` slices: the shard of each document.
// Nothing, with `error`, when the file cannot be read, holds no plan, or was made for another
// list or number of shards.
std::optional<std::vector<int>> readShardPlan(const QString& file, const QStringList& paths,
                                              int shardCount, QString& error);

// Writes `shardOf` (contiguous slices of `paths`, as shardOfEachDocument makes them) as the plan
// `file`, never over an existing one: `existed` then says another shard wrote it first. False,
// with `error`, when it cannot be written.
bool writeShardPlan(const QString& file, const QStringList& paths, const std::vector<int>& shardOf,
                    int shardCount, bool& existed, QString& error);

}  // namespace vellora
