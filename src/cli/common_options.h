#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <optional>

#include "model/data_folder.h"
#include "model/watermark_data.h"
#include "settings/extended_settings.h"
#include "settings/settings.h"

namespace vellora::cli {

// Exit statuses every command shares.
inline constexpr int kExitOk = 0;
inline constexpr int kExitUsage = 2;

// Hands out a command's arguments one at a time.
class ArgumentReader {
  public:
    explicit ArgumentReader(const QStringList& args) : m_args(args) {}
    bool atEnd() const { return m_index >= m_args.size(); }
    QString take() { return m_args.at(m_index++); }
    // The value after `option`; false, with `error` set, when there is none.
    bool value(const QString& option, QString& out, QString& error);

  private:
    const QStringList& m_args;
    int m_index = 0;
};

// An integer from `low` to `high` read from `text` into `value`; false, leaving it, otherwise.
bool parseIntInRange(const QString& text, int low, int high, int& value);

// "--copies \"0\": \"0\" is not a number from 1 to 999": the option, its value and the part of it
// that is wrong.
QString wrongPart(const QString& option, const QString& value, const QString& part,
                  const QString& wanted);

// After a command has read its arguments: a usage error is reported with a pointer to --help
// (kExitUsage), --help prints the usage (kExitOk); nothing when the command goes on.
std::optional<int> usageExit(const QString& command, bool parsed, const QString& error, bool help,
                             const std::function<void(QTextStream&)>& printUsage);

// The options the commands share: help, and the watermark list, its entries and the settings.
struct CommonOptions {
    bool help = false;       // -h, --help
    QString watermarksFile;  // --watermarks FILE
    QStringList only;        // --only NAME, repeatable
    QString settingsFile;    // --settings FILE
};

// The next argument that is not a common option, for the command itself; the common options on
// the way are taken into `options`. False at the end, and when an option lacks its value (with
// `error` set).
bool nextArgument(ArgumentReader& reader, CommonOptions& options, QString& argument,
                  QString& error);

// An argument the command does not know: a word is a path, taken into `paths`; an unknown
// option is an error (false, with `error` set).
bool takePath(const QString& argument, QStringList& paths, QString& error);

// The user's data folder: the one VELLORA_DATA_FOLDER names, else the standard one.
DataFolder userDataFolder();

// The watermark list (default: the user's "RunVar.ini"), with only the --only entries ticked when
// there are any. False, with a message for `command` on `err`, when the file is not a list or a
// name is not in it.
bool loadWatermarksForCommand(const QString& command, const CommonOptions& options,
                              CWatermarkList& watermarks, QTextStream& err);

// Numbers are read as they stand in the file: a watermark to be drawn with one outside the range
// its editor control allows is refused, not quietly changed. True when every ticked watermark
// (or only the one at `index`, when given) is sound; otherwise each bad number is named on `err`.
bool checkWatermarkNumbers(const QString& command, const CWatermarkList& watermarks,
                           QTextStream& err, int index = -1);

// The settings of --settings (default: the user's "RunVar.ini"; defaults when it is missing).
// False, with a message, when a file named with --settings does not exist.
bool loadSettingsForCommand(const QString& command, const CommonOptions& options,
                            SSetting& settings, QTextStream& err);

// The settings of "Vellora.ini" in the folder of the --settings file (default: the user's data
// folder); the defaults when it is missing or cannot be read.
ExtendedSettings loadExtendedSettingsForCommand(const CommonOptions& options);

}  // namespace vellora::cli
