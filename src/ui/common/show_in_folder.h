#pragma once

#include <QString>

namespace vellora::ui {

// Opens a file with the desktop's program for its type (a PDF viewer for a PDF file).
void openWithDesktop(const QString& filePath);

// Shows a file selected in its folder through the desktop's file manager (the freedesktop
// FileManager1 interface on the session bus); when no file manager answers, opens the folder.
void showInFolder(const QString& filePath);

}  // namespace vellora::ui
