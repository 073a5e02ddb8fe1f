#include <QTextStream>

#include "cli/cli_commands.h"

namespace vellora::cli {

// Placeholder until the command is built.
int runRunCommand(const QStringList&) {
    QTextStream(stderr) << "vellora-cli run: not available yet\n";
    return 2;
}

}  // namespace vellora::cli
