#pragma once

#include <QObject>
#include <QString>

class QSystemTrayIcon;
class QWidget;

namespace vellora::ui {

// Parks a window in the desktop's notification area while it is minimised: the window hides and
// an icon (the window's) stands for it until a click on the icon, or a show of the window, brings
// it back. Where the desktop has no notification area the window stays an ordinary minimised
// window, so it can always be reached.
class TrayParking : public QObject {
    Q_OBJECT
  public:
    TrayParking(QWidget* window, QString toolTip);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void park();
    void restore();

    QWidget* m_window;
    QString m_toolTip;
    QSystemTrayIcon* m_tray = nullptr;
};

}  // namespace vellora::ui
