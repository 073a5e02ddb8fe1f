#include "ui/watermarks/watermark_list_actions.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QMenu>
#include <QToolBar>
#include <QWidget>

#include "model/watermark_kind.h"
#include "ui/common/command_action.h"
#include "ui/editors/watermark_kind_editors.h"

namespace vellora::ui {

namespace {

QIcon picture(const char* name) {
    return QIcon(QStringLiteral(":/watermarks/%1.svg").arg(QLatin1String(name)));
}

}  // namespace

WatermarkListActions makeWatermarkListActions(QWidget* owner) {
    WatermarkListActions a{};
    forEachWatermarkKind([&](auto type) {
        using R = typename decltype(type)::type;
        a.newWatermark.append(makeCommandAction(owner, QLatin1String(WindowKind<R>::createText),
                                                QLatin1String(WindowKind<R>::createTip),
                                                picture(ModelKind<R>::picture)));
    });
    a.copy = makeCommandAction(owner, QStringLiteral("Copy Selected Watermark"),
                               QStringLiteral("Copy Selected Watermark"), picture("copy"));
    a.edit = makeCommandAction(owner, QStringLiteral("Edit"),
                               QStringLiteral("Edit selected watermark"), picture("edit"));
    a.remove = makeCommandAction(owner, QStringLiteral("Delete"),
                                 QStringLiteral("Delete selected watermarks"), picture("delete"));
    a.moveDown = makeCommandAction(owner, QStringLiteral("Move Down"), QStringLiteral("Move down"),
                                   picture("move-down"));
    a.moveUp = makeCommandAction(owner, QStringLiteral("Move Up"), QStringLiteral("Move up"),
                                 picture("move-up"));
    a.checkAll = makeCommandAction(owner, QStringLiteral("Check all watermarks"),
                                   QStringLiteral("Check all watermarks"), picture("check-all"));
    a.uncheckAll =
        makeCommandAction(owner, QStringLiteral("Uncheck all watermarks"),
                          QStringLiteral("Uncheck all watermarks"), picture("uncheck-all"));
    a.importList =
        makeCommandAction(owner, QStringLiteral("Import..."),
                          QStringLiteral("Import checked watermark list"), picture("import"));
    a.exportList =
        makeCommandAction(owner, QStringLiteral("Export..."),
                          QStringLiteral("Export checked watermark list"), picture("export"));
    a.viewList = makeCommandAction(owner, QStringLiteral("List"), QStringLiteral("List"),
                                   picture("view-list"));
    a.viewThumbnail = makeCommandAction(owner, QStringLiteral("Thumbnail"),
                                        QStringLiteral("Thumbnail"), picture("view-thumbnail"));
    a.createMenu = makeCommandAction(owner, QStringLiteral("Create watermark..."),
                                     QStringLiteral("Create watermark..."), picture("create"));
    a.viewStyleMenu = makeCommandAction(owner, QStringLiteral("View style..."),
                                        QStringLiteral("View style..."), picture("view-style"));
    a.contextCheck = makeCommandAction(owner, QStringLiteral("Check Watermark"),
                                       QStringLiteral("Check Watermark"));

    a.remove->setShortcut(QKeySequence::Delete);
    a.viewList->setCheckable(true);
    a.viewThumbnail->setCheckable(true);
    a.viewThumbnail->setChecked(true);
    auto* styleGroup = new QActionGroup(owner);
    styleGroup->addAction(a.viewList);
    styleGroup->addAction(a.viewThumbnail);

    auto* createMenu = new QMenu(QStringLiteral("Create"), owner);
    createMenu->addActions(a.newWatermark);
    createMenu->addSeparator();
    createMenu->addAction(a.copy);
    a.createMenu->setMenu(createMenu);
    auto* viewStyleMenu = new QMenu(QStringLiteral("View Style"), owner);
    viewStyleMenu->addActions({a.viewList, a.viewThumbnail});
    a.viewStyleMenu->setMenu(viewStyleMenu);
    return a;
}

QToolBar* makeWatermarkToolBar(const WatermarkListActions& a, QWidget* parent) {
    auto* toolBar = new QToolBar(QStringLiteral("Watermarks"), parent);
    toolBar->setAccessibleName(QStringLiteral("Watermarks"));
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

QMenu* makeWatermarkContextMenu(const WatermarkListActions& a, QWidget* parent) {
    auto* menu = new QMenu(parent);
    menu->setAccessibleName(QStringLiteral("Watermarks"));
    menu->addActions({a.contextCheck, a.edit, a.copy, a.remove});
    return menu;
}

}  // namespace vellora::ui
