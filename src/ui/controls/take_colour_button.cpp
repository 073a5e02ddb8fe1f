/*
 * Implements the colour picker button. Checking it grabs the mouse with a cross cursor, so each
 * pointer move reaches this button and reports the colour read by colourOnScreen(). A left click
 * while picking unchecks the button, which through toggled ends the grab and emits pickingEnded.
 * The release of that click is kept from QToolButton's handling.
 */
#include "ui/controls/take_colour_button.h"

#include <QApplication>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPixmap>
#include <QScreen>

#include "ui/controls/editor_pictures.h"

namespace vellora::ui {

QColor colourOnScreen(const QPoint& globalPosition) {
    // A widget of this program is grabbed directly, one pixel at the mapped point.
    if (QWidget* widget = QApplication::widgetAt(globalPosition)) {
        const QPoint local = widget->mapFromGlobal(globalPosition);
        const QImage pixel = widget->grab(QRect(local, QSize(1, 1))).toImage();
        if (!pixel.isNull()) return pixel.pixelColor(0, 0);
    }
    // Other programs' windows: only where the desktop lets a program read the screen.
    if (QScreen* screen = QGuiApplication::screenAt(globalPosition)) {
        // grabWindow takes coordinates relative to the screen, hence the subtraction of the
        // screen's top-left corner.
        const QPoint onScreen = globalPosition - screen->geometry().topLeft();
        const QImage pixel = screen->grabWindow(0, onScreen.x(), onScreen.y(), 1, 1).toImage();
        if (!pixel.isNull()) return pixel.pixelColor(0, 0);
    }
    // An invalid colour, for which mouseMoveEvent emits nothing.
    return {};
}

TakeColourButton::TakeColourButton(QWidget* parent) : QToolButton(parent) {
    setCheckable(true);
    setIcon(editorIcon(QStringLiteral("take-colour")));
    setAccessibleName(tr("Take color"));
    setToolTip(tr("Take a color from the screen: move over it and click"));
    connect(this, &QToolButton::toggled, this, &TakeColourButton::setPicking);
}

void TakeColourButton::setPicking(bool on) {
    // A repeated call with the same state does nothing, so pickingEnded is emitted once for each
    // pick.
    if (on == m_picking) return;
    m_picking = on;
    if (on) {
        setMouseTracking(true);
        grabMouse(QCursor(Qt::CrossCursor));
        return;
    }
    releaseMouse();
    setMouseTracking(false);
    emit pickingEnded();
}

void TakeColourButton::mouseMoveEvent(QMouseEvent* event) {
    if (!m_picking) {
        QToolButton::mouseMoveEvent(event);
        return;
    }
    const QColor colour = colourOnScreen(event->globalPosition().toPoint());
    if (colour.isValid()) emit colourPointedAt(colour);
}

void TakeColourButton::mousePressEvent(QMouseEvent* event) {
    if (!m_picking) {
        QToolButton::mousePressEvent(event);
        return;
    }
    // Other buttons are ignored while picking, and picking goes on.
    if (event->button() != Qt::LeftButton) return;
    // Marks the release that follows so mouseReleaseEvent drops it instead of passing it to
    // QToolButton. setChecked(false) then ends the picking through toggled.
    m_swallowRelease = true;
    setChecked(false);
}

void TakeColourButton::mouseReleaseEvent(QMouseEvent* event) {
    if (m_swallowRelease) {
        m_swallowRelease = false;
        return;
    }
    QToolButton::mouseReleaseEvent(event);
}

}  // namespace vellora::ui
