#pragma once

#include <QStringList>

namespace vellora::ui {

// Shows files selected in their folder through the desktop's file manager (the freedesktop
// FileManager1 interface on the session bus). The call does not wait: when no file manager
// answers, the folder of the first file is opened instead.
void showInFileManager(const QStringList& files);

}  // namespace vellora::ui
