/*
 * Entry point of vellora-cli: sets up a core application, takes the first argument as the
 * sub-command and hands the rest to that command's function, whose return value becomes the exit
 * status. With no arguments it prints the usage on standard error and exits with 2. With --help or
 * -h as the first argument it prints the usage on standard output and exits with 0. An unknown
 * command gets an error message, the usage and status 2.
 */
#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>

#include "cli/cli_commands.h"

namespace {

void printUsage(QTextStream& out) {
    out << "Usage: vellora-cli COMMAND [ARGS...]\n"
           "\n"
           "Commands:\n"
           "  list [LISTFILE]     show the watermarks of a watermark list file\n"
           "  info FILE...        show name, size and pages of PDF files\n"
           "  run [OPTIONS] PATH  stamp watermarks onto PDF files\n"
           "  remove [OPTIONS] PATH\n"
           "                      take the watermarks Vellora stamped off PDF files\n"
           "  preview [OPTIONS]   write the preview of a document, or a thumbnail, as a picture\n"
           "  watch [OPTIONS]     stamp what arrives in hot directories, once each\n"
           "  report FILE...      merge the results files of runs (shards), show the totals\n"
           "                      and the failures\n"
           "\n"
           "Run 'vellora-cli COMMAND --help' for the options of a command.\n";
}

}  // namespace

int main(int argc, char** argv) {
    // Pictures are read with QImageReader, fonts found through fontconfig and pages rendered by
    // Qt PDF into images, so a core application will do; a Gui one would load the platform
    // plugin and the whole font database only to throw them away at exit.
    QCoreApplication app(argc, argv);
    // Set before any command runs, so whatever reads the application name during a command sees
    // "Vellora".
    QCoreApplication::setApplicationName(QStringLiteral("Vellora"));

    // mid(1) drops the program name, leaving the command and its arguments.
    QStringList args = QCoreApplication::arguments().mid(1);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Only the first argument is checked here, so "list --help" goes to the list command.
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h")) {
        printUsage(args.isEmpty() ? err : out);
        return args.isEmpty() ? 2 : 0;
    }
    // Command names must match exactly, case included.
    const QString command = args.takeFirst();
    if (command == QLatin1String("list")) return vellora::cli::runListCommand(args);
    if (command == QLatin1String("info")) return vellora::cli::runInfoCommand(args);
    if (command == QLatin1String("run")) return vellora::cli::runRunCommand(args);
    if (command == QLatin1String("remove")) return vellora::cli::runRemoveCommand(args);
    if (command == QLatin1String("preview")) return vellora::cli::runPreviewCommand(args);
    if (command == QLatin1String("watch")) return vellora::cli::runWatchCommand(args);
    if (command == QLatin1String("report")) return vellora::cli::runReportCommand(args);
    err << "vellora-cli: unknown command '" << command << "'\n";
    printUsage(err);
    return 2;
}
