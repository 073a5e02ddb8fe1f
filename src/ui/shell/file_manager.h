#pragma once

#include <QStringList>

namespace vellora::ui {

// Shows files selected in their folder through the desktop's file manager (the freedesktop
// FileManager1 interface on the session bus). When no file manager answers, the folder of the
// first file is opened instead. False when neither worked.
bool showInFileManager(const QStringList& files);

}  // namespace vellora::ui
