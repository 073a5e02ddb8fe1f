#pragma once

#include <QByteArray>
#include <QStringList>

namespace vellora::test {

// What a program run on a terminal of its own showed, and how it ended (-1: killed or timed out).
struct TerminalRun {
    int exitCode = -1;
    QByteArray screen;  // everything the terminal showed
};

// Runs the CLI on a pseudo-terminal of its own, which is its controlling terminal and its
// standard input and output, and types `typed` once the password prompt shows. `environment`
// entries ("NAME=value") are set for the CLI over the test's own.
TerminalRun runCliOnTerminal(const QStringList& args, const QByteArray& typed,
                             const QStringList& environment = {});

}  // namespace vellora::test
