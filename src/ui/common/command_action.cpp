/*
 * Creates command actions that use their description as both tool tip and status tip, and gives
 * tool bar buttons that description as their accessible name.
 */
#include "ui/common/command_action.h"

#include <QAction>
#include <QMenu>
#include <QToolBar>
#include <QToolButton>

namespace vellora::ui {

QAction* makeCommandAction(QObject* parent, const QString& text, const QString& toolTip,
                           const QIcon& icon) {
    auto* action = new QAction(icon, text, parent);
    action->setToolTip(toolTip);
    action->setStatusTip(toolTip);
    return action;
}

void nameToolBarButtons(QToolBar* toolBar) {
    for (QAction* action : toolBar->actions()) {
        auto* button = qobject_cast<QToolButton*>(toolBar->widgetForAction(action));
        // Actions shown by something other than a QToolButton, such as separators, are skipped.
        if (!button) continue;
        button->setAccessibleName(action->toolTip());
        // With InstantPopup, any click on the button opens the menu, not only a click on its
        // arrow.
        if (action->menu()) button->setPopupMode(QToolButton::InstantPopup);
    }
}

}  // namespace vellora::ui
