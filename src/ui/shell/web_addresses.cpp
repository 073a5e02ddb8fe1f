/*
 * Hands an address to the desktop's handler through QDesktopServices; a local path is first turned
 * into a file URL by QUrl::fromLocalFile.
 */
#include "ui/shell/web_addresses.h"

#include <QDesktopServices>
#include <QUrl>

namespace vellora::ui {

bool openUrl(const QString& address) {
    return QDesktopServices::openUrl(QUrl(address));
}

bool openLocalFile(const QString& path) {
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}

}  // namespace vellora::ui
