#pragma once

#include <QStringList>

// Sub-commands of vellora-cli. Each takes the arguments after its own name and returns the
// process exit status.
namespace vellora::cli {

int runListCommand(const QStringList& args);
int runInfoCommand(const QStringList& args);
int runRunCommand(const QStringList& args);
int runRemoveCommand(const QStringList& args);
int runPreviewCommand(const QStringList& args);
int runWatchCommand(const QStringList& args);
int runReportCommand(const QStringList& args);

}  // namespace vellora::cli
