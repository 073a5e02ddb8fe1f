#pragma once

#include <QDir>
#include <QString>

#include <functional>

class QWidget;

namespace vellora::screenshots {

// Shows the window and saves its picture under the name; false when that failed.
using SaveWindow = std::function<bool(QWidget*, const QString&)>;

// The two list panes on their own: the document list empty and with a row of every icon, and
// the watermark library in both view styles beside the preview. `work` is a scratch folder.
bool savePaneScreenshots(const QDir& source, const QString& work, const SaveWindow& save);

}  // namespace vellora::screenshots
