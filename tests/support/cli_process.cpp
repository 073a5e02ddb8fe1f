/*
 * Starts vellora-cli as a child process with a prepared environment, feeds it standard input, and
 * collects its exit code and both output streams once it finishes.
 */
#include "support/cli_process.h"

#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <unistd.h>

#include "support/test_paths.h"

namespace vellora::test {

CliResult runCli(const QStringList& args, const QString& home, const QByteArray& input,
                 const QStringList& environment) {
    QProcess process;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    if (!home.isEmpty()) {
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"),
                   QDir(home).filePath(QStringLiteral(".config")));
    }
    // These entries are applied after the HOME and XDG values above, so they win: "HOME=/x"
    // replaces it and a bare "DISPLAY" removes that variable.
    for (const QString& entry : environment) {
        const qsizetype equals = entry.indexOf(QLatin1Char('='));
        if (equals < 0) {
            env.remove(entry);
        } else {
            env.insert(entry.left(equals), entry.mid(equals + 1));
        }
    }
    process.setProcessEnvironment(env);
    // setsid runs in the child before exec, giving it a new session with no controlling terminal.
    process.setChildProcessModifier([] { ::setsid(); });
    process.start(cliPath(), args);
    process.write(input);
    process.closeWriteChannel();
    CliResult result;
    // After three minutes, or on a crash, the child is killed and exitCode stays -1; only its
    // standard error is kept.
    if (!process.waitForFinished(180000) || process.exitStatus() != QProcess::NormalExit) {
        process.kill();
        process.waitForFinished();
        result.err = QString::fromUtf8(process.readAllStandardError());
        return result;
    }
    result.exitCode = process.exitCode();
    result.out = QString::fromUtf8(process.readAllStandardOutput());
    result.err = QString::fromUtf8(process.readAllStandardError());
    return result;
}

}  // namespace vellora::test
