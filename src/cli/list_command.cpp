/*
 * Implements the list command: loads a watermark list file, by default the user's "RunVar.ini",
 * and prints one line per entry with its 1-based number, kind, name and ticked state, as
 * tab-separated text or as one compact JSON object per line.
 */
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include "cli/cli_commands.h"
#include "cli/common_options.h"
#include "model/data_folder.h"
#include "model/watermark_list_store.h"

namespace vellora::cli {

namespace {

void printListUsage(QTextStream& out) {
    out << "Usage: vellora-cli list [--json] [LISTFILE]\n"
           "\n"
           "Shows the watermarks of a watermark list file (an exported \"*.wlis\" or\n"
           "\"RunVar.ini\"), loaded as the application loads its list: one line per entry\n"
           "with its number, kind, name and whether it is ticked, separated by tabs.\n"
           "Without LISTFILE, reads your RunVar.ini in the data folder under your\n"
           "documents folder.\n"
           "\n"
           "  --json      one JSON object per line instead: number, kind, name, ticked\n"
           "  -h, --help  show this help\n"
           "\n"
           "Exit status: 0 listed, 2 the file is missing, unreadable or not a list file.\n";
}

// A name comes from a file: keep terminal control characters out of the output.
QString printable(QString text) {
    // Only the text output goes through this; in JSON the name is passed as it is, and
    // QJsonDocument escapes the control characters.
    for (QChar& c : text)
        if (c.category() == QChar::Other_Control) c = u'?';
    return text;
}

}  // namespace

int runListCommand(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    // --help or -h anywhere in the arguments wins over everything else.
    if (args.contains(QLatin1String("--help")) || args.contains(QLatin1String("-h"))) {
        printListUsage(out);
        return 0;
    }
    QStringList files = args;
    // Every --json is removed, so giving it twice is allowed.
    const bool json = files.removeAll(QStringLiteral("--json")) > 0;
    // What remains must be at most one file and must not start with '-', so any other option is a
    // usage error with status 2.
    if (files.size() > 1 || (!files.isEmpty() && files.first().startsWith(u'-'))) {
        printListUsage(err);
        return 2;
    }
    const QString path = files.isEmpty() ? userDataFolder().runVariablesFile() : files.first();

    CWatermarkList list;
    QString error;
    // Loaded with the loader's default options, not the settleOutOfRange = false that
    // loadWatermarksForCommand uses.
    if (!LoadWatermarkListFile(list, path, error)) {
        err << "vellora-cli list: " << error << "\n";
        return 2;
    }
    for (qsizetype i = 0; i < list.size(); ++i) {
        const CWatermarkData& entry = list[i];
        if (json) {
            // The printed number is the 0-based index plus one.
            const QJsonObject o{{QStringLiteral("number"), int(i + 1)},
                                {QStringLiteral("kind"), entry.WMstrType()},
                                {QStringLiteral("name"), entry.WMName},
                                {QStringLiteral("ticked"), entry.WMOnCheck != 0}};
            out << QJsonDocument(o).toJson(QJsonDocument::Compact) << '\n';
            continue;
        }
        out << (i + 1) << '\t' << entry.WMstrType() << '\t' << printable(entry.WMName) << '\t'
            << (entry.WMOnCheck ? "ticked" : "not ticked") << '\n';
    }
    return 0;
}

}  // namespace vellora::cli
