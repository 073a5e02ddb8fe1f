/*
 * Implements the argument handling and loading steps the commands share: a reader over the
 * argument list, integer parsing and error text, the decision to stop for a usage error or --help,
 * and loading of the watermark list and both settings files. A command loops on nextArgument,
 * which takes the common options into CommonOptions and hands back the first argument it does not
 * know. The command treats that argument as one of its own options or passes it to takePath. After
 * parsing, usageExit says whether to stop, and the load functions fall back to files in the user
 * data folder.
 */
#include "cli/common_options.h"

#include <QFileInfo>

#include "model/data_folder.h"
#include "model/watermark_list_store.h"
#include "model/watermark_number_check.h"

namespace vellora::cli {

// Takes the next argument whatever it looks like, so in "--watermarks --only" the file name
// becomes "--only".
bool ArgumentReader::value(const QString& option, QString& out, QString& error) {
    if (atEnd()) {
        error = QStringLiteral("%1 needs a value").arg(option);
        return false;
    }
    out = take();
    return true;
}

// toInt fails on text that is not a whole number, so "12x" or " " is refused; the range is
// inclusive, and on failure `value` is left as it was (for example "0" with 1 to 999).
bool parseIntInRange(const QString& text, int low, int high, int& value) {
    bool ok = false;
    const int v = text.toInt(&ok);
    if (!ok || v < low || v > high) return false;
    value = v;
    return true;
}

QString wrongPart(const QString& option, const QString& value, const QString& part,
                  const QString& wanted) {
    return QStringLiteral("%1 \"%2\": \"%3\" is not %4").arg(option, value, part, wanted);
}

// A parse error is reported before --help is looked at, so a bad option next to --help still exits
// with kExitUsage; std::nullopt tells the caller to carry on.
std::optional<int> usageExit(const QString& command, bool parsed, const QString& error, bool help,
                             const std::function<void(QTextStream&)>& printUsage) {
    if (!parsed) {
        QTextStream err(stderr);
        err << "vellora-cli " << command << ": " << error << "\nRun 'vellora-cli " << command
            << " --help' for the options.\n";
        return kExitUsage;
    }
    if (help) {
        QTextStream out(stdout);
        printUsage(out);
        return kExitOk;
    }
    return std::nullopt;
}

// Returns true with `argument` set to the first argument that is not a common option. It returns
// false both at the end of the list (leaving `error` alone) and on a missing value (setting it),
// so callers tell the two apart by checking `error`. Help only sets a flag, and reading goes on
// past it.
bool nextArgument(ArgumentReader& reader, CommonOptions& options, QString& argument,
                  QString& error) {
    while (!reader.atEnd()) {
        argument = reader.take();
        QString value;
        if (argument == QLatin1String("-h") || argument == QLatin1String("--help")) {
            options.help = true;
        } else if (argument == QLatin1String("--watermarks")) {
            if (!reader.value(argument, options.watermarksFile, error)) return false;
        } else if (argument == QLatin1String("--settings")) {
            if (!reader.value(argument, options.settingsFile, error)) return false;
        } else if (argument == QLatin1String("--only")) {
            if (!reader.value(argument, value, error)) return false;
            // Each --only adds one name, and repeats are kept as given.
            options.only.append(value);
        } else {
            return true;
        }
    }
    return false;
}

bool takePath(const QString& argument, QStringList& paths, QString& error) {
    // Only a "--" prefix counts as an option here; "-x" or a lone "-" is taken as a path.
    if (argument.startsWith(QLatin1String("--"))) {
        error = QStringLiteral("unknown option '%1'").arg(argument);
        return false;
    }
    paths.append(argument);
    return true;
}

DataFolder userDataFolder() {
    return DataFolder::chosenOrStandard(qEnvironmentVariable(VELLORA_DATA_FOLDER_VARIABLE));
}

bool loadWatermarksForCommand(const QString& command, const CommonOptions& options,
                              CWatermarkList& watermarks, QTextStream& err) {
    // With no --watermarks, the list comes from the data folder's "RunVar.ini", the same default
    // file the settings use.
    const QString file = options.watermarksFile.isEmpty() ? userDataFolder().runVariablesFile()
                                                          : options.watermarksFile;
    QString error;
    WatermarkLoadOptions loading;
    // Numbers outside their range are kept as read so that checkWatermarkNumbers can refuse them
    // instead of having them changed.
    loading.settleOutOfRange = false;
    if (!LoadWatermarkListFile(watermarks, file, error, loading)) {
        err << "vellora-cli " << command << ": " << error << "\n";
        return false;
    }
    // Without --only the ticks stay as the file has them.
    if (options.only.isEmpty()) return true;
    if (!tickOnlyNamed(watermarks, options.only, error)) {
        err << "vellora-cli " << command << ": " << error << "\n";
        return false;
    }
    return true;
}

bool checkWatermarkNumbers(const QString& command, const CWatermarkList& watermarks,
                           QTextStream& err, int index) {
    const QStringList problems = outOfRangeProblems(watermarks, index);
    for (const QString& problem : problems)
        err << "vellora-cli " << command << ": " << problem << "\n";
    return problems.isEmpty();
}

bool loadSettingsForCommand(const QString& command, const CommonOptions& options,
                            SSetting& settings, QTextStream& err) {
    // Only a file named with --settings has to exist; the default file is not checked here.
    if (!options.settingsFile.isEmpty() && !QFileInfo(options.settingsFile).isFile()) {
        err << "vellora-cli " << command << ": no settings file " << options.settingsFile << "\n";
        return false;
    }
    LoadSettings(settings, options.settingsFile.isEmpty() ? userDataFolder().runVariablesFile()
                                                          : options.settingsFile);
    return true;
}

ExtendedSettings loadExtendedSettingsForCommand(const CommonOptions& options) {
    // The program keeps the file beside its "RunVar.ini": the same holds for one named.
    const DataFolder folder = options.settingsFile.isEmpty()
                                  ? userDataFolder()
                                  : DataFolder::at(QFileInfo(options.settingsFile).absolutePath());
    // absolutePath resolves a relative --settings name against the current directory before
    // "Vellora.ini" is looked for beside it.
    return ExtendedSettings::load(folder.extendedSettingsFile());
}

}  // namespace vellora::cli
