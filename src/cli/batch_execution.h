#pragma once

#include <QString>

#include "cli/batch_options.h"
#include "engine/run_parameters.h"
#include "model/watermark_data.h"

namespace vellora::cli {

inline constexpr int kExitSomeFailed = 1;
inline constexpr int kExitInterrupted = 130;

// Runs `parameters` over the documents of `options` as the command `command`: collects them
// (looked at first, and asked for passwords, only on a terminal), takes the shard's slice of them
// less those done before, shows progress on a terminal, prints each document's outcome in list
// order (as text or JSON) and the totals, appends each outcome to the results file, and stops
// after the current step on Ctrl+C or SIGTERM. The exit status: kExitOk when no document failed
// (one with nothing to remove has not), kExitSomeFailed (also when a result could not be
// recorded), kExitUsage when there are no documents or no shard, kExitInterrupted.
int runBatch(const QString& command, const BatchOptions& options, const CWatermarkList& watermarks,
             RunParameters parameters);

}  // namespace vellora::cli
