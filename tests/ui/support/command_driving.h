#pragma once

#include <QPoint>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

// Commands reached as a user reaches them: a tool-bar button clicked, a right click that opens a
// context menu, and an entry of a menu that is showing clicked.
namespace vellora::test {

// Clicks the tool-bar button of the action.
void clickToolBarButton(QToolBar* toolBar, QAction* action);

// What a right click at `position` in `widget` delivers: the context menu event.
void rightClick(QWidget* widget, const QPoint& position);

// Waits until the menu shows, then clicks the entry of the action. False if the menu never
// showed or holds no such entry.
bool clickMenuEntry(QMenu* menu, QAction* action);

// Clicks the tool-bar button that drops the menu of `menuAction` down, then the menu's entry.
// Returns once the entry's command has run.
void clickToolBarMenuEntry(QToolBar* toolBar, QAction* menuAction, QAction* entry);

}  // namespace vellora::test
