#pragma once

#include <QString>

// The maker's addresses, set in one place of the build configuration (CMakeLists.txt).
namespace vellora::ui {

inline const QString kWebSite = QStringLiteral(VELLORA_WEB_SITE);
inline const QString kSupportPage = QStringLiteral(VELLORA_SUPPORT_PAGE);
inline const QString kSupportEmail = QStringLiteral(VELLORA_SUPPORT_EMAIL);

// Opens a web address, a "mailto:" address or a local file with the desktop's handler. False
// when nothing could open it.
bool openUrl(const QString& address);
// Opens a local file with the desktop's handler for its type.
bool openLocalFile(const QString& path);

}  // namespace vellora::ui
