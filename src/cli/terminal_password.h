#pragma once

#include <QString>

#include <optional>

namespace vellora::cli {

// Asks for a password on the controlling terminal with echo off and reads one line. Never reads
// standard input, so a password cannot come from a pipe or a file by accident. Nothing when the
// process has no terminal or input ended; Ctrl+C restores the terminal before it takes effect.
std::optional<QString> askPasswordOnTerminal(const QString& prompt);

}  // namespace vellora::cli
