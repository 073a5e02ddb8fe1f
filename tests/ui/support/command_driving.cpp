/*
 * Drives commands through real mouse input. Tool-bar buttons are clicked at their centre, and a
 * right click is followed by a context-menu event sent straight to the widget. Menu entries are
 * clicked at their geometry once the menu shows. For a button's drop-down menu, a timer is started
 * before the press and clicks the entry from inside the menu's own loop.
 */
#include "ui/support/command_driving.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include "ui/support/modal_answers.h"

namespace vellora::test {

void clickToolBarButton(QToolBar* toolBar, QAction* action) {
    QWidget* button = toolBar->widgetForAction(action);
    QTest::mouseClick(button, Qt::LeftButton, Qt::NoModifier, button->rect().center());
}

void rightClick(QWidget* widget, const QPoint& position) {
    QTest::mouseClick(widget, Qt::RightButton, Qt::NoModifier, position);
    // Sent directly so the widget's context-menu handling runs at the same point, given in global
    // coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, position, widget->mapToGlobal(position));
    QApplication::sendEvent(widget, &event);
}

bool clickMenuEntry(QMenu* menu, QAction* action) {
    // Gives up after waitUntil's default timeout.
    if (!waitUntil([menu] { return menu->isVisible(); })) return false;
    const QRect entry = menu->actionGeometry(action);
    // The rectangle is invalid when the menu holds no such action.
    if (!entry.isValid()) return false;
    QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, entry.center());
    return true;
}

void clickToolBarMenuEntry(QToolBar* toolBar, QAction* menuAction, QAction* entry) {
    // The button's menu runs its own event loop from the press: the entry is clicked from there.
    QMenu* menu = menuAction->menu();
    // The timer checks every 10 ms and gives up after 1000 ticks, about ten seconds; either way it
    // stops and deletes itself, and it clicks only if the menu showed.
    auto* timer = new QTimer;
    timer->setInterval(10);
    // Shared so every call of the lambda counts on the same number.
    auto ticks = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [=] {
        const bool showing = menu->isVisible();
        if (!showing && ++*ticks < 1000) return;
        timer->stop();
        timer->deleteLater();
        if (showing)
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                              menu->actionGeometry(entry).center());
    });
    // Started before the click, because the press blocks in the menu's event loop until the menu
    // closes.
    timer->start();
    clickToolBarButton(toolBar, menuAction);
}

}  // namespace vellora::test
