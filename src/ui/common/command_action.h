#pragma once

#include <QIcon>
#include <QString>

class QAction;
class QObject;
class QToolBar;

namespace vellora::ui {

// A command as menus and tool bars show it: its menu text, and its description as tool tip and
// status tip.
QAction* makeCommandAction(QObject* parent, const QString& text, const QString& toolTip,
                           const QIcon& icon = {});

// Names every button of a tool bar by its command's description (the buttons show pictures
// only), and lets a button whose command has a menu open it at once.
void nameToolBarButtons(QToolBar* toolBar);

}  // namespace vellora::ui
