#pragma once

#include <QFileDialog>
#include <QString>

namespace vellora::ui {

// The file dialog of the watermark pane's Import (AcceptOpen) and Export (AcceptSave): a
// "*.wlis" file, "New Watermark List.wlis" proposed for saving. Empty when cancelled.
QString askWatermarkListFile(QWidget* parent, QFileDialog::AcceptMode mode);

}  // namespace vellora::ui
