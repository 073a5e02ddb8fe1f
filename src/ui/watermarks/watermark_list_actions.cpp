/*
 * Builds the watermark pane's actions once, all owned by the given widget. It places the same
 * action objects in a tool bar and in a context menu, so enabling, disabling or checking one
 * action shows wherever it appears. Texts are translated under the "WatermarkListActions" context,
 * and pictures come from the ":/watermarks/" resources.
 */
#include "ui/watermarks/watermark_list_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QCoreApplication>
#include <QIcon>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

#include "model/watermark_kind.h"
#include "ui/common/command_action.h"
#include "ui/editors/watermark_kind_editors.h"

namespace vellora::ui {

namespace {

// For example, "copy" becomes ":/watermarks/copy.svg".
QIcon picture(const char* name) {
    return QIcon(QStringLiteral(":/watermarks/%1.svg").arg(QLatin1String(name)));
}

}  // namespace

WatermarkListActions makeWatermarkListActions(QWidget* owner) {
    // Value-initialised, so every action pointer starts null until it is made below.
    WatermarkListActions a{};
    // One New action per watermark kind, in the order forEachWatermarkKind gives them. Its text,
    // tip and picture come from that kind's WindowKind and ModelKind.
    forEachWatermarkKind([&](auto type) {
        using R = typename decltype(type)::type;
        a.newWatermark.append(makeCommandAction(
            owner, QCoreApplication::translate("WatermarkListActions", WindowKind<R>::createText),
            QCoreApplication::translate("WatermarkListActions", WindowKind<R>::createTip),
            picture(ModelKind<R>::picture)));
    });
    a.copy = makeCommandAction(
        owner, QCoreApplication::translate("WatermarkListActions", "Copy Selected Watermark"),
        QCoreApplication::translate("WatermarkListActions", "Copy Selected Watermark"),
        picture("copy"));
    a.edit = makeCommandAction(
        owner, QCoreApplication::translate("WatermarkListActions", "Edit"),
        QCoreApplication::translate("WatermarkListActions", "Edit selected watermark"),
        picture("edit"));
    a.remove = makeCommandAction(
        owner, QCoreApplication::translate("WatermarkListActions", "Delete"),
        QCoreApplication::translate("WatermarkListActions", "Delete selected watermarks"),
        picture("delete"));
    a.moveDown = makeCommandAction(
        owner, QCoreApplication::translate("WatermarkListActions", "Move Down"),
        QCoreApplication::translate("WatermarkListActions", "Move down"), picture("move-down"));
    a.moveUp = makeCommandAction(
        owner, QCoreApplication::translate("WatermarkListActions", "Move Up"),
        QCoreApplication::translate("WatermarkListActions", "Move up"), picture("move-up"));
    a.checkAll = makeCommandAction(
        owner, QCoreApplication::translate("WatermarkListActions", "Check all watermarks"),
        QCoreApplication::translate("WatermarkListActions", "Check all watermarks"),
        picture("check-all"));
    a.uncheckAll = makeCommandAction(
        owner, QCoreApplication::translate("WatermarkListActions", "Uncheck all watermarks"),
        QCoreApplication::translate("WatermarkListActions", "Uncheck all watermarks"),
        picture("uncheck-all"));
    a.importList = makeCommandAction(
        owner, QCoreApplication::translate("WatermarkListActions", "Import..."),
        QCoreApplication::translate("WatermarkListActions", "Import checked watermark list"),
        picture("import"));
    a.exportList = makeCommandAction(
        owner, QCoreApplication::translate("WatermarkListActions", "Export..."),
        QCoreApplication::translate("WatermarkListActions", "Export checked watermark list"),
        picture("export"));
    a.viewList = makeCommandAction(
        owner, QCoreApplication::translate("WatermarkListActions", "List"),
        QCoreApplication::translate("WatermarkListActions", "List"), picture("view-list"));
    a.viewThumbnail =
        makeCommandAction(owner, QCoreApplication::translate("WatermarkListActions", "Thumbnail"),
                          QCoreApplication::translate("WatermarkListActions", "Thumbnail"),
                          picture("view-thumbnail"));
    a.createMenu = makeCommandAction(
        owner, QCoreApplication::translate("WatermarkListActions", "Create watermark..."),
        QCoreApplication::translate("WatermarkListActions", "Create watermark..."),
        picture("create"));
    a.viewStyleMenu = makeCommandAction(
        owner, QCoreApplication::translate("WatermarkListActions", "View style..."),
        QCoreApplication::translate("WatermarkListActions", "View style..."),
        picture("view-style"));
    // The context menu's entry has no picture.
    a.contextCheck = makeCommandAction(
        owner, QCoreApplication::translate("WatermarkListActions", "Check Watermark"),
        QCoreApplication::translate("WatermarkListActions", "Check Watermark"));

    // The platform's Delete key removes the selected watermarks.
    a.remove->setShortcut(QKeySequence::Delete);
    a.viewList->setCheckable(true);
    a.viewThumbnail->setCheckable(true);
    // The Thumbnail view is checked at the start.
    a.viewThumbnail->setChecked(true);
    // A QActionGroup is exclusive by default: checking one view style unchecks the other.
    auto* styleGroup = new QActionGroup(owner);
    styleGroup->addAction(a.viewList);
    styleGroup->addAction(a.viewThumbnail);

    // Owned by owner, like the actions it lists.
    auto* createMenu =
        new QMenu(QCoreApplication::translate("WatermarkListActions", "Create"), owner);
    // The New action of each kind first, then Copy below a separator.
    createMenu->addActions(a.newWatermark);
    createMenu->addSeparator();
    createMenu->addAction(a.copy);
    // The action now opens this menu; on a tool bar its button drops the menu down.
    a.createMenu->setMenu(createMenu);
    auto* viewStyleMenu =
        new QMenu(QCoreApplication::translate("WatermarkListActions", "View Style"), owner);
    // The same checkable actions as the group's, so the group's exclusivity holds in this menu
    // too.
    viewStyleMenu->addActions({a.viewList, a.viewThumbnail});
    a.viewStyleMenu->setMenu(viewStyleMenu);
    return a;
}

// The buttons in groups split by separators: create, edit and delete, order, import and export,
// then view style and ticking.
QToolBar* makeWatermarkToolBar(const WatermarkListActions& a, QWidget* parent) {
    auto* toolBar =
        new QToolBar(QCoreApplication::translate("WatermarkListActions", "Watermarks"), parent);
    toolBar->setAccessibleName(QCoreApplication::translate("WatermarkListActions", "Watermarks"));
    toolBar->setIconSize(QSize(20, 20));
    toolBar->addAction(a.createMenu);
    toolBar->addSeparator();
    toolBar->addActions({a.edit, a.remove});
    toolBar->addSeparator();
    toolBar->addActions({a.moveDown, a.moveUp});
    toolBar->addSeparator();
    toolBar->addActions({a.importList, a.exportList});
    toolBar->addSeparator();
    toolBar->addActions({a.viewStyleMenu, a.checkAll, a.uncheckAll});
    nameToolBarButtons(toolBar);
    return toolBar;
}

// Built from the same actions as the tool bar, with the check entry first; the menu belongs to
// parent.
QMenu* makeWatermarkContextMenu(const WatermarkListActions& a, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setAccessibleName(QCoreApplication::translate("WatermarkListActions", "Watermarks"));
    menu->addActions({a.contextCheck, a.edit, a.copy, a.remove});
    return menu;
}

}  // namespace vellora::ui
