#pragma once

#include <QDialog>

#include "settings/extended_settings.h"
#include "settings/settings.h"

class QPushButton;
class QTabWidget;

namespace vellora::ui {

class SettingsGeneralPage;
class SettingsStartPage;

// The "Settings" sheet: the General and Start-Up pages with OK, Cancel and Apply. Its working
// copies start from the current settings, so the groups it has no page for keep their values.
// OK and Apply hand the working copies on through applied().
class SettingsSheet : public QDialog {
    Q_OBJECT
  public:
    SettingsSheet(const SSetting& current, const ExtendedSettings& currentExtended,
                  QWidget* parent = nullptr);

    const SSetting& workingCopy() const { return m_working; }

  signals:
    void applied(const vellora::SSetting& settings, const vellora::ExtendedSettings& extended);

  private:
    // Checks the edits and the General page's entries and collects both pages into the working
    // copy; false (with the General page shown and the reason said) when something is missing.
    bool collect();
    void ok();
    void apply();
    void leavePage(int index);

    SSetting m_working;
    ExtendedSettings m_workingExtended;
    QTabWidget* m_tabs = nullptr;
    SettingsGeneralPage* m_general = nullptr;
    SettingsStartPage* m_start = nullptr;
    QPushButton* m_apply = nullptr;
    int m_shownPage = 0;
};

}  // namespace vellora::ui
