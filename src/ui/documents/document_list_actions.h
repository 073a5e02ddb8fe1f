#pragma once

class QAction;
class QMenu;
class QObject;
class QToolBar;
class QWidget;

namespace vellora::ui {

// The document list's commands, for the pane and the window's menus and tool bars. Each carries
// its menu text, its tool tip (the command's description) and, where it has one, its shortcut.
// The three context-menu entries with texts of their own do what the command of the same line
// does.
struct DocumentListActions {
    QAction* addDocuments;   // "Add PDF Documents"
    QAction* addFromFolder;  // "Add PDF from Folder"
    QAction* remove;         // "Remove", Delete
    QAction* clear;          // "Clear"
    QAction* unlock;         // "Unlock selected PDF documents..."
    QAction* open;           // "Open"
    QAction* openLocation;   // "Open file location"
    QAction* selectAll;      // "Select All", Ctrl+A
    QAction* deselectAll;    // "Deselect All", Ctrl+Alt+A (inverts the selection)
    QAction* contextUnlock;  // "Enter Password..."
    QAction* contextRemove;  // "Remove"
    QAction* contextClear;   // "Clear All"
};

// Makes the commands, owned by `owner`, not yet connected.
DocumentListActions makeDocumentListActions(QObject* owner);

// The pane's tool bar: adding, removing and clearing, unlocking.
QToolBar* makeDocumentListToolBar(const DocumentListActions& actions, QWidget* parent);
// The list's context menu.
QMenu* makeDocumentListContextMenu(const DocumentListActions& actions, QWidget* parent);

// Enables the commands for the list's state: with no row selected only adding, clearing and
// selecting all (when there are rows); unlocking only when the first selected document is
// locked.
void enableDocumentListActions(const DocumentListActions& actions, bool hasDocuments,
                               bool hasSelection, bool firstSelectedLocked);

}  // namespace vellora::ui
