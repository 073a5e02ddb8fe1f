#pragma once

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

#include "cli/batch_options.h"
#include "documents/pdf_documents_data.h"
#include "engine/run_parameters.h"
#include "engine/run_shards.h"

namespace vellora::cli {

// The documents of a run that this process works on.
struct RunSelection {
    std::vector<bool> chosen;  // by list index
    int count = 0;             // how many are chosen
    int inShard = 0;           // how many the shard's slice holds, done ones included
};

// The shard of --shard, or of the scheduler's environment with --shard auto; the whole list
// ({0, 1}) without --shard. Nothing, with `error`, when no scheduler gives one.
std::optional<RunShard> shardOfOptions(const BatchOptions& options, QString& error);

// A run split into shards must find the same documents in every shard, however late it starts:
// false, with `error`, when its outputs or backups go into a folder it searches (they would be
// found as documents by the shards that start later). `searched` are the PATHs of the run.
bool checkShardedSearch(const BatchOptions& options, const QStringList& searched,
                        const RunParameters& parameters, QString& error);

// Chooses the shard's slice of `documents`, by their page counts (read on `options.jobs`
// threads; `inPlace`: the run saves the documents over their originals) or as the plan file of
// --shard-plan keeps it (written by the first shard that finds none), less the documents
// that the results files of --skip-done record as "succeeded". False, with `error`, when a
// results file or the plan cannot be read or the plan was made for another split; `unreadLines`
// counts the lines there that are no record.
bool selectDocuments(const BatchOptions& options, const RunShard& shard,
                     const CPDFDocmentsList& documents, bool inPlace, RunSelection& selection,
                     int& unreadLines, QString& error);

}  // namespace vellora::cli
