#pragma once

namespace vellora::ui {

class MainWindow;

// When the desktop session ends (the session manager's request to save, or a termination
// signal: SIGTERM, SIGHUP) the window's library and settings are written without asking and
// the program's event loop ends. Call once, for the program's one window.
void saveWhenSessionEnds(MainWindow& window);

}  // namespace vellora::ui
