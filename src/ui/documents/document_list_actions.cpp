/*
 * Builds the actions of the document list and then lays them out in two places. The tool bar gets
 * add, remove, clear and unlock; the context menu gets open, file location, unlock, remove, clear
 * and the selection commands. The menu has its own unlock, remove and clear actions, with texts
 * that differ from the tool bar's. So enableDocumentListActions() must set both copies.
 * makeDocumentListActions() has to run first; the other functions only read the struct it returns.
 */
#include "ui/documents/document_list_actions.h"

#include <QAction>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

#include "ui/common/command_action.h"

namespace vellora::ui {

namespace {

// The picture is looked up by name in the documents resources: "remove" loads
// ":/documents/remove.svg".
QIcon picture(const char* name) {
    return QIcon(QStringLiteral(":/documents/%1.svg").arg(QLatin1String(name)));
}

}  // namespace

DocumentListActions makeDocumentListActions(QObject* owner) {
    DocumentListActions a{};
    // Each action gets its text, then a second text, then a picture only where the action goes on
    // the tool bar.
    a.addDocuments = makeCommandAction(
        owner, QCoreApplication::translate("DocumentListActions", "Add PDF Documents"),
        QCoreApplication::translate("DocumentListActions", "Add PDF documents"),
        picture("add-documents"));
    a.addFromFolder = makeCommandAction(
        owner, QCoreApplication::translate("DocumentListActions", "Add PDF from Folder"),
        QCoreApplication::translate("DocumentListActions", "Add PDF from Folder"),
        picture("add-folder"));
    a.remove = makeCommandAction(
        owner, QCoreApplication::translate("DocumentListActions", "Remove"),
        QCoreApplication::translate("DocumentListActions", "Remove selected items from list"),
        picture("remove"));
    a.clear = makeCommandAction(
        owner, QCoreApplication::translate("DocumentListActions", "Clear"),
        QCoreApplication::translate("DocumentListActions", "Clear all items"), picture("clear"));
    a.unlock = makeCommandAction(
        owner,
        QCoreApplication::translate("DocumentListActions", "Unlock selected PDF documents..."),
        QCoreApplication::translate("DocumentListActions", "Unlock selected PDF documents..."),
        picture("unlock"));
    // Actions shown only in the context menu are built without a picture.
    a.open = makeCommandAction(owner, QCoreApplication::translate("DocumentListActions", "Open"),
                               QCoreApplication::translate("DocumentListActions", "Open"));
    a.openLocation = makeCommandAction(
        owner, QCoreApplication::translate("DocumentListActions", "Open file location"),
        QCoreApplication::translate("DocumentListActions", "Open file location"));
    a.selectAll =
        makeCommandAction(owner, QCoreApplication::translate("DocumentListActions", "Select All"),
                          QCoreApplication::translate("DocumentListActions", "Select All"));
    a.deselectAll =
        makeCommandAction(owner, QCoreApplication::translate("DocumentListActions", "Deselect All"),
                          QCoreApplication::translate("DocumentListActions", "Deselect All"));
    // The menu's unlock action has its own text, "Enter Password...", but shares its second text
    // with the tool bar's unlock.
    a.contextUnlock = makeCommandAction(
        owner, QCoreApplication::translate("DocumentListActions", "Enter Password..."),
        QCoreApplication::translate("DocumentListActions", "Unlock selected PDF documents..."));
    a.contextRemove = makeCommandAction(
        owner, QCoreApplication::translate("DocumentListActions", "Remove"),
        QCoreApplication::translate("DocumentListActions", "Remove selected items from list"));
    a.contextClear =
        makeCommandAction(owner, QCoreApplication::translate("DocumentListActions", "Clear All"),
                          QCoreApplication::translate("DocumentListActions", "Clear all items"));

    // Delete is bound only to the tool bar's remove action, not to contextRemove.
    a.remove->setShortcut(QKeySequence::Delete);
    a.selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // Ctrl+Alt+A, next to Ctrl+A for Select All.
    a.deselectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    return a;
}

QToolBar* makeDocumentListToolBar(const DocumentListActions& actions, QWidget* parent) {
    auto* toolBar =
        new QToolBar(QCoreApplication::translate("DocumentListActions", "Documents"), parent);
    toolBar->setAccessibleName(QCoreApplication::translate("DocumentListActions", "Documents"));
    toolBar->setIconSize(QSize(20, 20));
    toolBar->addAction(actions.addDocuments);
    toolBar->addAction(actions.addFromFolder);
    toolBar->addSeparator();
    toolBar->addAction(actions.remove);
    toolBar->addAction(actions.clear);
    toolBar->addSeparator();
    toolBar->addAction(actions.unlock);
    nameToolBarButtons(toolBar);
    return toolBar;
}

QMenu* makeDocumentListContextMenu(const DocumentListActions& actions, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setAccessibleName(QCoreApplication::translate("DocumentListActions", "Documents"));
    // Menu order: open, open location, unlock, remove, clear; a separator then sets the selection
    // commands apart.
    for (QAction* action : {actions.open, actions.openLocation, actions.contextUnlock,
                            actions.contextRemove, actions.contextClear}) {
        menu->addAction(action);
    }
    menu->addSeparator();
    menu->addAction(actions.selectAll);
    menu->addAction(actions.deselectAll);
    return menu;
}

void enableDocumentListActions(const DocumentListActions& actions, bool hasDocuments,
                               bool hasSelection, bool firstSelectedLocked) {
    // Commands on the selection follow hasSelection, deselectAll included, since with no selection
    // there is nothing to deselect.
    for (QAction* action : {actions.remove, actions.contextRemove, actions.open,
                            actions.openLocation, actions.deselectAll}) {
        action->setEnabled(hasSelection);
    }
    // Unlock follows the first selected document alone. A locked document later in the selection
    // does not enable it, and an unlocked first one disables it.
    actions.unlock->setEnabled(firstSelectedLocked);
    actions.contextUnlock->setEnabled(firstSelectedLocked);
    // Clear and Select All need only a non-empty list. The add actions are not touched here and
    // stay as they were.
    for (QAction* action : {actions.clear, actions.contextClear, actions.selectAll}) {
        action->setEnabled(hasDocuments);
    }
}

}  // namespace vellora::ui
