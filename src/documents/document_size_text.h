#pragma once

#include <QString>
#include <QtGlobal>

namespace vellora {

// A file size as the document list shows it: "1023 bytes", "1.50 KB", "1.00 MB", "2.00 GB".
QString documentSizeText(quint64 bytes);

}  // namespace vellora
