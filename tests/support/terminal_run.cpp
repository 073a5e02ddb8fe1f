/*
 * Runs the CLI as a child process whose standard streams and controlling terminal are a fresh
 * pseudo-terminal, and collects everything it prints through the master side. The argument and
 * environment arrays are prepared first. The child then forks, makes the terminal its own and
 * execs. The parent polls the master for up to 60 seconds and types the given bytes once "Password
 * for " has appeared. Finally the parent reaps the child, or kills it first, to get its exit code.
 */
#include "support/terminal_run.h"

#include <QElapsedTimer>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/test_paths.h"

namespace vellora::test {

namespace {

// The test's environment with `overrides` set; built before the fork, which may then only exec.
std::vector<std::string> environmentWith(const QStringList& overrides) {
    // Overrides come first, and an inherited entry is dropped when an override starts with its
    // "NAME=" prefix. For example "LANG=C" drops "LANG=en_US.UTF-8" but keeps "LANGUAGE=en",
    // because the '=' is part of the compared prefix.
    std::vector<std::string> entries;
    for (const QString& o : overrides) entries.push_back(o.toStdString());
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry(*e);
        const std::string name = entry.substr(0, entry.find('=') + 1);
        bool overridden = false;
        for (const QString& o : overrides) overridden |= o.toStdString().rfind(name, 0) == 0;
        if (!overridden) entries.push_back(entry);
    }
    return entries;
}

// The pointers point into `strings`, which must neither change size nor be destroyed before
// execve. The trailing nullptr ends the array, as execve needs.
std::vector<char*> pointersTo(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (std::string& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

}  // namespace

TerminalRun runCliOnTerminal(const QStringList& args, const QByteArray& typed,
                             const QStringList& environment) {
    TerminalRun result;
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return result;
    const std::string slave = ptsname(master);
    std::vector<std::string> argStrings{cliPath().toStdString()};
    for (const QString& a : args) argStrings.push_back(a.toStdString());
    std::vector<char*> argv = pointersTo(argStrings);
    std::vector<std::string> envStrings = environmentWith(environment);
    std::vector<char*> envp = pointersTo(envStrings);

    const pid_t child = fork();
    if (child == 0) {
        // A new session has no controlling terminal, so opening the slave without O_NOCTTY makes
        // it this session's terminal.
        setsid();
        const int tty = open(slave.c_str(), O_RDWR);  // becomes the controlling terminal
        // Exit codes 126 and 127 tell a failed terminal open apart from a failed exec.
        if (tty < 0) _exit(126);
        dup2(tty, 0);
        dup2(tty, 1);
        dup2(tty, 2);
        close(master);
        execve(argv[0], argv.data(), envp.data());
        _exit(127);
    }
    bool answered = false;
    QElapsedTimer clock;
    clock.start();
    // The 200 ms poll timeout lets the loop check the clock and the prompt even while the child
    // prints nothing.
    while (clock.elapsed() < 60000) {
        pollfd fd{master, POLLIN, 0};
        if (poll(&fd, 1, 200) > 0) {
            char buffer[4096];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;  // the child closed the terminal
            result.screen.append(buffer, n);
        }
        if (!answered && result.screen.contains("Password for ")) {
            answered = write(master, typed.constData(), size_t(typed.size())) == typed.size();
        }
    }
    int status = 0;
    // A child that has not exited yet is killed and then reaped. Because a killed child did not
    // exit normally, exitCode stays at -1.
    if (waitpid(child, &status, WNOHANG) == 0) {
        kill(child, SIGKILL);
        waitpid(child, &status, 0);
    }
    close(master);
    if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
    return result;
}

}  // namespace vellora::test
