/*
 * Implements the info command: each named PDF is analysed and printed as one tab-separated line or
 * one compact JSON object, and with --unlock the terminal is asked for the password of a locked
 * file. runInfoCommand reads its flags itself, without ArgumentReader, and calls reportFile for
 * each file in order. reportFile prints failures on standard error, and also as JSON on standard
 * output when --json is on, and returns whether the file was read. The exit status is 1 if any
 * file failed.
 */
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

#include <optional>

#include "cli/cli_commands.h"
#include "cli/terminal_password.h"
#include "documents/document_cell_texts.h"
#include "documents/document_size_text.h"
#include "pdflib/file_analysis.h"

namespace vellora::cli {

namespace {

void printInfoUsage(QTextStream& out) {
    out << "Usage: vellora-cli info [--unlock] [--json] FILE...\n"
           "\n"
           "Shows each PDF file as the document list does, one line per file:\n"
           "name, size, pages (\"Unknown\" while locked), \"Locked\" when the file needs a\n"
           "password and \"Signed\" when it holds a signature, separated by tabs.\n"
           "\n"
           "  --unlock    ask on the terminal for the password of each locked file (input is\n"
           "              not shown) and show its pages; an empty answer leaves it locked\n"
           "  --json      one JSON object per line instead: path, name, size (bytes), pages\n"
           "              (null while locked), password (\"none\", \"locked\", \"unlocked\"),\n"
           "              signed; a file that cannot be read gets path and error\n"
           "                vellora-cli info --json *.pdf\n"
           "  -h, --help  show this help\n"
           "\n"
           "Exit status: 0 when every file could be read, 1 when any could not (damaged,\n"
           "missing, wrong password), 2 for a usage error.\n";
}

// Any state that is not Locked or Unlocked, None included, falls out of the switch and gives
// "none".
QString passwordWord(PasswordState state) {
    switch (state) {
        case PasswordState::Locked:
            return QStringLiteral("locked");
        case PasswordState::Unlocked:
            return QStringLiteral("unlocked");
        case PasswordState::None:
            break;
    }
    return QStringLiteral("none");
}

void printJson(QTextStream& out, const QJsonObject& object) {
    // Flushing after each object lets a program reading the pipe handle every file as soon as it
    // is done.
    out << QJsonDocument(object).toJson(QJsonDocument::Compact) << '\n';
    out.flush();
}

// Prints the file's line, or its error; returns whether the file could be read.
bool reportFile(const QString& path, bool unlock, bool json, QTextStream& out, QTextStream& err) {
    const QFileInfo info(path);
    // When the path has no file name part, for example one ending in a separator, the whole path
    // stands in as the name.
    const QString name = info.fileName().isEmpty() ? path : info.fileName();
    // Always writes the reason on standard error; with --json it also writes a path/error object
    // on standard output so that JSON readers see every file. It returns false so that callers can
    // `return failed(...)`.
    const auto failed = [&](const QString& reason) {
        err << "vellora-cli info: " << path << ": " << reason << '\n';
        err.flush();
        if (json) {
            printJson(out, {{QStringLiteral("path"), path}, {QStringLiteral("error"), reason}});
        }
        return false;
    };
    // The first attempt uses an empty password; PasswordNeeded is how a locked file shows itself.
    PdfFileAnalysis analysis = analysePdfFile(path, QString());
    PasswordState password = PasswordState::None;
    if (analysis.error == PdfError::PasswordNeeded) {
        password = PasswordState::Locked;
        // Without --unlock a locked file still counts as read, with its pages unknown.
        if (unlock) {
            const std::optional<QString> typed =
                askPasswordOnTerminal(QStringLiteral("Password for %1: ").arg(name));
            // std::nullopt from the terminal prompt means no terminal could be used, and the file
            // fails.
            if (!typed) return failed(QStringLiteral("cannot ask for the password: no terminal"));
            // An empty answer leaves the file locked and still counts as a success.
            if (!typed->isEmpty()) {
                analysis = analysePdfFile(path, *typed);
                if (analysis.error != PdfError::None) {
                    // PasswordNeeded again after a password was given means the password was
                    // rejected.
                    return failed(analysis.error == PdfError::PasswordNeeded
                                      ? QStringLiteral("wrong password")
                                      : analysis.errorText);
                }
                password = PasswordState::Unlocked;
            }
        }
    } else if (analysis.error != PdfError::None) {
        return failed(analysis.errorText);
    }
    if (json) {
        printJson(
            out, {{QStringLiteral("path"), path},
                  {QStringLiteral("name"), name},
                  {QStringLiteral("size"), double(info.size())},
                  {QStringLiteral("pages"), analysis.pageCount >= 0 ? QJsonValue(analysis.pageCount)
                                                                    : QJsonValue(QJsonValue::Null)},
                  {QStringLiteral("password"), passwordWord(password)},
                  {QStringLiteral("signed"), analysis.isSigned}});
        return true;
    }
    out << name << '\t' << documentSizeText(quint64(info.size())) << '\t'
        << pageCountText(analysis.pageCount);
    // The locked or unlocked state and the signed note are appended only when they apply, so text
    // lines can have three, four or five columns.
    if (password != PasswordState::None) out << '\t' << passwordStateText(password);
    if (analysis.isSigned) out << '\t' << kSignedDocumentNote;
    out << '\n';
    out.flush();
    return true;
}

}  // namespace

int runInfoCommand(const QStringList& args) {
    QTextStream out(stdout);
    QTextStream err(stderr);
    bool unlock = false;
    bool json = false;
    bool optionsEnded = false;
    QStringList files;
    for (const QString& arg : args) {
        // A lone "-" is a file name because of the size check, and after "--" every argument is a
        // file.
        if (!optionsEnded && arg.startsWith(QLatin1Char('-')) && arg.size() > 1) {
            if (arg == QLatin1String("--")) {
                optionsEnded = true;
            } else if (arg == QLatin1String("--unlock")) {
                unlock = true;
            } else if (arg == QLatin1String("--json")) {
                json = true;
            } else if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
                // The first flag decides: an unknown option before --help exits 2, and --help
                // before it prints the usage and exits 0.
                printInfoUsage(out);
                return 0;
            } else {
                err << "vellora-cli info: unknown option '" << arg << "'\n";
                printInfoUsage(err);
                return 2;
            }
        } else {
            files << arg;
        }
    }
    if (files.isEmpty()) {
        err << "vellora-cli info: no file given\n";
        printInfoUsage(err);
        return 2;
    }
    bool allRead = true;
    // reportFile is called before the && so that every file is still reported after a failure; the
    // other order would skip the remaining files.
    for (const QString& file : files) allRead = reportFile(file, unlock, json, out, err) && allRead;
    return allRead ? 0 : 1;
}

}  // namespace vellora::cli
