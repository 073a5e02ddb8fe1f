/*
 * Turns start at login on or off through a desktop entry in the XDG autostart folder. It finds the
 * folder and escapes the program path into an Exec value. SetAutoRun then either removes the entry
 * or writes a new one through QSaveFile and commitWholeFile.
 */
#include "settings/autostart_entry.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include "model/whole_file_commit.h"

namespace vellora {

namespace {

const QString kEntryFileName = QStringLiteral("ZazArAdoruz.desktop");

}  // namespace

QString autostartFolder() {
    const QString config = qEnvironmentVariable("XDG_CONFIG_HOME");
    // An empty or relative XDG_CONFIG_HOME fails isAbsolutePath and falls back to ~/.config, as
    // the XDG base directory rules require.
    const QString base = QDir::isAbsolutePath(config) ? config : QDir::homePath() + "/.config";
    return QDir::cleanPath(base + QStringLiteral("/autostart"));
}

QString autostartEntryPath(const QString& folder) {
    return folder + QLatin1Char('/') + kEntryFileName;
}

// Example: /opt/a$b becomes /opt/a\$b in the first pass and /opt/a\\$b after doubling, and is
// returned as "/opt/a\\$b". 50% becomes 50%%.
QString desktopExecValue(const QString& program) {
    // Inside a quoted argument, ", `, $ and \ take a backslash; the string value itself then
    // doubles every backslash, and a literal % is written %%.
    QString quoted;
    for (const QChar c : program) {
        if (c == u'"' || c == u'`' || c == u'$' || c == u'\\') quoted += QLatin1Char('\\');
        quoted += c;
    }
    // The doubling must follow the quoting pass so that the backslashes added there are doubled as
    // well.
    quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    quoted.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

void SetAutoRun(bool on, const QString& program, const QString& folder) {
    const QString path = autostartEntryPath(folder);
    if (!on) {
        QFile::remove(path);
        return;
    }
    // An existing entry is left untouched. A folder that cannot be created means nothing is
    // written.
    if (QFile::exists(path) || !QDir().mkpath(folder)) return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    const QString entry = QStringLiteral(
                              "[Desktop Entry]\n"
                              "Type=Application\n"
                              "Name=Vellora\n"
                              "Comment=Stamp watermarks onto PDF documents\n"
                              "Icon=vellora\n"
                              "Exec=") +
                          desktopExecValue(program) + QStringLiteral("\nTerminal=false\n");
    // Desktop entry files are UTF-8 by format.
    file.write(entry.toUtf8());
    commitWholeFile(file);
}

}  // namespace vellora
