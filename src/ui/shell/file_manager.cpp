/*
 * Turns each file into a file URI and asks the session bus's FileManager1 service to show them,
 * waiting at most five seconds for the reply; on an error reply or a timeout it opens the first
 * file's folder instead.
 */
#include "ui/shell/file_manager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QFileInfo>
#include <QUrl>

#include "ui/shell/web_addresses.h"

namespace vellora::ui {

bool showInFileManager(const QStringList& files) {
    if (files.isEmpty()) return false;
    QStringList uris;
    for (const QString& file : files) uris << QUrl::fromLocalFile(file).toString();
    QDBusMessage call = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.FileManager1"),
        QStringLiteral("/org/freedesktop/FileManager1"),
        QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // ShowItems takes the list of URIs and a startup id, which is passed empty.
    call << uris << QString();
    const QDBusMessage reply = QDBusConnection::sessionBus().call(call, QDBus::Block, 5000);
    if (reply.type() == QDBusMessage::ReplyMessage) return true;
    return openLocalFile(QFileInfo(files.first()).absolutePath());
}

}  // namespace vellora::ui
