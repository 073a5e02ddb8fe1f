/*
 * Opens a file with its desktop program, or shows it selected in the file manager through an
 * asynchronous D-Bus ShowItems call. When there is no session bus, or when the call fails, the
 * containing folder is opened instead.
 */
#include "ui/common/show_in_folder.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFileInfo>
#include <QUrl>

namespace vellora::ui {

namespace {

void openFolderOf(const QString& filePath) {
    // Opens the file's absolute directory; the file itself is not selected.
    QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(filePath).absolutePath()));
}

}  // namespace

void openWithDesktop(const QString& filePath) {
    QDesktopServices::openUrl(QUrl::fromLocalFile(filePath));
}

void showInFolder(const QString& filePath) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFolderOf(filePath);
        return;
    }
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes a list of file URIs and a startup id, which is sent here as an empty string.
    call << QStringList{QUrl::fromLocalFile(filePath).toString()} << QString();
    // Asynchronous: a file manager the bus has to start first must not hold up the window.
    auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [watcher, filePath] {
        // Once the reply arrives, the watcher deletes itself whether the call failed or not.
        if (watcher->isError()) openFolderOf(filePath);
        watcher->deleteLater();
    });
}

}  // namespace vellora::ui
