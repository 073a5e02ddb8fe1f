#include "ui/shell/file_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QFileInfo>
#include <QUrl>

#include "ui/shell/web_addresses.h"

namespace vellora::ui {

void showInFileManager(const QStringList& files) {
    if (files.isEmpty()) return;
    const QString folder = QFileInfo(files.first()).absolutePath();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openLocalFile(folder);
        return;
    }
    QStringList uris;
    for (const QString& file : files) uris << QUrl::fromLocalFile(file).toString();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << uris << QString();
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
                     [folder](QDBusPendingCallWatcher* finished) {
                         if (finished->isError()) openLocalFile(folder);
                         finished->deleteLater();
                     });
}

}  // namespace vellora::ui
