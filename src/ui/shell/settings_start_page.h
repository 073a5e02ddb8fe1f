#pragma once

#include <QWidget>

#include "settings/settings.h"

class QButtonGroup;
class QCheckBox;

namespace vellora::ui {

// The Start-Up page of the settings sheet: the start at login. The start-mode radios and the
// "minimised" box of a mode the program does not offer are kept hidden; their values pass
// through unchanged.
class SettingsStartPage : public QWidget {
    Q_OBJECT
  public:
    explicit SettingsStartPage(const SSetting& settings, QWidget* parent = nullptr);

    void writeInto(SSetting& settings) const;

  signals:
    void changed();

  private:
    QCheckBox* m_autoRun = nullptr;
    QButtonGroup* m_startMode = nullptr;
    QCheckBox* m_minimized = nullptr;
};

}  // namespace vellora::ui
