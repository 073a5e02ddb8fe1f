/*
 * Watches the window's events. Minimising the window while a system tray exists hides the window
 * and shows a tray icon, which is created once and reused for later parks. A Show event on the
 * window hides the icon again, and a click on the icon restores the window.
 */
#include "ui/common/tray_parking.h"

#include <QEvent>
#include <QSystemTrayIcon>
#include <QWidget>

namespace vellora::ui {

TrayParking::TrayParking(QWidget* window, QString toolTip)
    : QObject(window), m_window(window), m_toolTip(std::move(toolTip)) {
    m_window->installEventFilter(this);
}

bool TrayParking::eventFilter(QObject* watched, QEvent* event) {
    if (watched == m_window) {
        if (event->type() == QEvent::WindowStateChange && m_window->isMinimized() &&
            QSystemTrayIcon::isSystemTrayAvailable()) {
            park();
        } else if (event->type() == QEvent::Show && m_tray) {
            m_tray->hide();  // shown again by other means than the icon
        }
    }
    // Every event still goes on to the window.
    return QObject::eventFilter(watched, event);
}

void TrayParking::park() {
    if (!m_tray) {
        m_tray = new QSystemTrayIcon(m_window->windowIcon(), this);
        m_tray->setToolTip(m_toolTip);
        connect(m_tray, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    // Only a single click (Trigger) restores the window; double clicks and
                    // context-menu requests are ignored.
                    if (reason == QSystemTrayIcon::Trigger) restore();
                });
    }
    m_window->hide();
    m_tray->show();
}

void TrayParking::restore() {
    // showNormal clears the minimised state; the Show event that follows hides the tray icon
    // through the filter.
    m_window->showNormal();
    m_window->raise();
    m_window->activateWindow();
}

}  // namespace vellora::ui
