#include <QTextStream>

#include "cli/cli_commands.h"

namespace vellora::cli {

// Placeholder until the command is built.
int runInfoCommand(const QStringList&) {
    QTextStream(stderr) << "vellora-cli info: not available yet\n";
    return 2;
}

}  // namespace vellora::cli
