#pragma once

#include <QDialog>

namespace vellora::ui {

// The About box: the program's icon, name, version, copyright and the maker's two links.
class AboutDialog : public QDialog {
    Q_OBJECT
  public:
    explicit AboutDialog(QWidget* parent = nullptr);
};

}  // namespace vellora::ui
