#pragma once

#include <QList>

class QAction;
class QMenu;
class QToolBar;
class QWidget;

namespace vellora::ui {

// The watermark pane's commands, for the window's menus and tool bars too: menu text, tool tip
// (the command's description) and, for Delete, a shortcut that works while the list has the focus.
struct WatermarkListActions {
    QList<QAction*> newWatermark;  // "New Text Watermark", ...: one per kind, by kind code
    QAction* copy;                 // "Copy Selected Watermark"
    QAction* edit;                 // "Edit"
    QAction* remove;               // "Delete", Delete
    QAction* moveDown;             // "Move Down"
    QAction* moveUp;               // "Move Up"
    QAction* checkAll;             // "Check all watermarks"
    QAction* uncheckAll;           // "Uncheck all watermarks"
    QAction* importList;           // "Import..."
    QAction* exportList;           // "Export..."
    QAction* viewList;             // "List" (checkable)
    QAction* viewThumbnail;        // "Thumbnail" (checkable, checked at first)
    QAction* createMenu;           // "Create watermark...": the menu "Create"
    QAction* viewStyleMenu;        // "View style...": the menu "View Style"
    QAction* contextCheck;         // "Check Watermark": toggles the first selected entry's tick
};

// The commands with their pictures, and the menus "Create" and "View Style", owned by `owner`;
// nothing is connected yet.
WatermarkListActions makeWatermarkListActions(QWidget* owner);

// The pane's tool bar "Watermarks": Create, Edit, Delete, the moves, Import, Export, the view
// style and the ticks, each button named by its command's description.
QToolBar* makeWatermarkToolBar(const WatermarkListActions& a, QWidget* parent);
// The menu of a right click on the list: Check Watermark, Edit, Copy, Delete.
QMenu* makeWatermarkContextMenu(const WatermarkListActions& a, QWidget* parent);

}  // namespace vellora::ui
