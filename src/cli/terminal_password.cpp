/*
 * Reads one line from the controlling terminal with echo off. Before it returns, it restores the
 * saved terminal attributes and the previous SIGINT disposition. While it asks, SIGINT only sets a
 * flag that the read loop checks. Once the terminal is restored, the signal is raised again so
 * that the earlier disposition handles it. The bytes read are zeroed before their buffer goes.
 */
#include "cli/terminal_password.h"

#include <fcntl.h>
#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <string>

namespace vellora::cli {

namespace {

// Written only by onInterrupt; volatile sig_atomic_t is the type a signal handler may set.
volatile sig_atomic_t interruptedWhileAsking = 0;

void onInterrupt(int) {
    interruptedWhileAsking = 1;
}

void wipe(std::string& secret) {
    std::fill(secret.begin(), secret.end(), '\0');
}

}  // namespace

std::optional<QString> askPasswordOnTerminal(const QString& prompt) {
    const int tty = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (tty < 0) return std::nullopt;
    termios saved{};
    if (tcgetattr(tty, &saved) != 0) {
        ::close(tty);
        return std::nullopt;
    }
    // Ctrl+C while asking must not leave the terminal without echo: the handler only notes it,
    // and the signal is raised again once the terminal is restored.
    struct sigaction interrupt = {};
    struct sigaction previous = {};
    interrupt.sa_handler = onInterrupt;
    sigemptyset(&interrupt.sa_mask);
    interruptedWhileAsking = 0;
    // Installed with no SA_RESTART, so a read blocked at Ctrl+C fails with EINTR and the loop
    // condition sees the flag.
    sigaction(SIGINT, &interrupt, &previous);

    termios silent = saved;
    silent.c_lflag &= ~tcflag_t(ECHO);
    // ECHONL still echoes the Enter, so output after the prompt starts on a new line.
    silent.c_lflag |= ECHONL;
    tcsetattr(tty, TCSAFLUSH, &silent);
    const QByteArray promptBytes = prompt.toLocal8Bit();
    [[maybe_unused]] const ssize_t shown =
        ::write(tty, promptBytes.constData(), promptBytes.size());

    std::string line;
    bool complete = false;
    char c = 0;
    // At 4096 bytes the loop stops, and the bytes read so far become the password.
    while (!interruptedWhileAsking && line.size() < 4096) {
        const ssize_t n = ::read(tty, &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        if (c == '\n') {
            complete = true;
            break;
        }
        line.push_back(c);
    }
    tcsetattr(tty, TCSAFLUSH, &saved);
    sigaction(SIGINT, &previous, nullptr);
    ::close(tty);
    if (interruptedWhileAsking) {
        wipe(line);
        raise(SIGINT);
        return std::nullopt;
    }
    // End of input with nothing typed gives nothing, but a partial line before end of input is
    // returned.
    if (!complete && line.empty()) return std::nullopt;
    // Drops the carriage return of a terminal that sends CR LF.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    const QString password = QString::fromLocal8Bit(line.data(), qsizetype(line.size()));
    wipe(line);
    return password;
}

}  // namespace vellora::cli
