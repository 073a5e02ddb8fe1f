#pragma once

#include <QLineEdit>

namespace vellora::ui {

// Shows a file path that only the program sets (through Browse...); the user can select and copy
// it but not type into it. The whole path is the tool tip, for paths longer than the edit.
class ReadOnlyPathEdit : public QLineEdit {
    Q_OBJECT
  public:
    explicit ReadOnlyPathEdit(QWidget* parent = nullptr);
};

}  // namespace vellora::ui
