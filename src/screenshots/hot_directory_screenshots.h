#pragma once

#include <QDir>
#include <QString>

#include "screenshots/pane_screenshots.h"

namespace vellora::screenshots {

// The Hot Directories window with two folders, one watching, and the log of a few files that
// arrived in it; the dialog of that folder; the Start-Up page of the settings. `work` is a
// scratch folder.
bool saveHotDirectoryScreenshots(const QDir& source, const QString& work, const SaveWindow& save);

}  // namespace vellora::screenshots
