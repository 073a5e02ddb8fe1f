#include "ui/documents/document_list_actions.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QToolBar>

#include "ui/common/command_action.h"

namespace vellora::ui {

namespace {

QIcon picture(const char* name) {
    return QIcon(QStringLiteral(":/documents/%1.svg").arg(QLatin1String(name)));
}

}  // namespace

DocumentListActions makeDocumentListActions(QObject* owner) {
    DocumentListActions a{};
    a.addDocuments =
        makeCommandAction(owner, QStringLiteral("Add PDF Documents"),
                          QStringLiteral("Add PDF documents"), picture("add-documents"));
    a.addFromFolder =
        makeCommandAction(owner, QStringLiteral("Add PDF from Folder"),
                          QStringLiteral("Add PDF from Folder"), picture("add-folder"));
    a.remove =
        makeCommandAction(owner, QStringLiteral("Remove"),
                          QStringLiteral("Remove selected items from list"), picture("remove"));
    a.clear = makeCommandAction(owner, QStringLiteral("Clear"), QStringLiteral("Clear all items"),
                                picture("clear"));
    a.unlock =
        makeCommandAction(owner, QStringLiteral("Unlock selected PDF documents..."),
                          QStringLiteral("Unlock selected PDF documents..."), picture("unlock"));
    a.open = makeCommandAction(owner, QStringLiteral("Open"), QStringLiteral("Open"));
    a.openLocation = makeCommandAction(owner, QStringLiteral("Open file location"),
                                       QStringLiteral("Open file location"));
    a.selectAll =
        makeCommandAction(owner, QStringLiteral("Select All"), QStringLiteral("Select All"));
    a.deselectAll =
        makeCommandAction(owner, QStringLiteral("Deselect All"), QStringLiteral("Deselect All"));
    a.contextUnlock = makeCommandAction(owner, QStringLiteral("Enter Password..."),
                                        QStringLiteral("Unlock selected PDF documents..."));
    a.contextRemove = makeCommandAction(owner, QStringLiteral("Remove"),
                                        QStringLiteral("Remove selected items from list"));
    a.contextClear =
        makeCommandAction(owner, QStringLiteral("Clear All"), QStringLiteral("Clear all items"));

    a.remove->setShortcut(QKeySequence::Delete);
    a.selectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    a.deselectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_A));
    return a;
}

QToolBar* makeDocumentListToolBar(const DocumentListActions& actions, QWidget* parent) {
    auto* toolBar = new QToolBar(QStringLiteral("Documents"), parent);
    toolBar->setAccessibleName(QStringLiteral("Documents"));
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
    menu->setAccessibleName(QStringLiteral("Documents"));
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
    for (QAction* action : {actions.remove, actions.contextRemove, actions.open,
                            actions.openLocation, actions.deselectAll}) {
        action->setEnabled(hasSelection);
    }
    actions.unlock->setEnabled(firstSelectedLocked);
    actions.contextUnlock->setEnabled(firstSelectedLocked);
    for (QAction* action : {actions.clear, actions.contextClear, actions.selectAll}) {
        action->setEnabled(hasDocuments);
    }
}

}  // namespace vellora::ui
