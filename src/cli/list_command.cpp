#include <QTextStream>

#include "cli/cli_commands.h"

namespace vellora::cli {

// Placeholder until the command is built.
int runListCommand(const QStringList&) {
    QTextStream(stderr) << "vellora-cli list: not available yet\n";
    return 2;
}

}  // namespace vellora::cli
