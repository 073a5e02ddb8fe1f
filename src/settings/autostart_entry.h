#pragma once

#include <QString>

namespace vellora {

// Start at login: a desktop entry "ZazArAdoruz.desktop" in the user's XDG autostart folder
// whose Exec runs the program. The entry's existence is what "on" means.

// $XDG_CONFIG_HOME/autostart, or ~/.config/autostart when the variable is unset or relative.
QString autostartFolder();
QString autostartEntryPath(const QString& folder);

// The Exec value that runs `program` with no arguments: the path quoted and escaped as the
// desktop-entry format requires, so blanks and other reserved characters are safe.
QString desktopExecValue(const QString& program);

// On: writes the entry for `program` unless one exists already (whatever program it names).
// Off: removes the entry when it exists. Failures are ignored: the setting is a wish, not a
// promise the program can always keep.
void SetAutoRun(bool on, const QString& program, const QString& folder = autostartFolder());

}  // namespace vellora
