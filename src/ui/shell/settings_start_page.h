#pragma once

#include <QWidget>

#include "settings/settings.h"

class QButtonGroup;
class QCheckBox;

namespace vellora::ui {

// The Start-Up page of the settings sheet: the start at login, and how the program opens: in
// batch mode (the main window alone) or in directories mode (the Hot Directories window too,
// watching every folder at once, minimised if the box says so).
class SettingsStartPage : public QWidget {
    Q_OBJECT
  public:
    explicit SettingsStartPage(const SSetting& settings, QWidget* parent = nullptr);

    void writeInto(SSetting& settings) const;

  signals:
    void changed();

  private:
    void followStartMode();

    QCheckBox* m_autoRun = nullptr;
    QButtonGroup* m_startMode = nullptr;
    QCheckBox* m_minimized = nullptr;
};

}  // namespace vellora::ui
