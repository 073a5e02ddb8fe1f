#pragma once

#include <QByteArray>
#include <QString>

#include <QtGlobal>

namespace vellora {

// Reads a whole file named by a library or list: only a regular file (a link is followed to
// one), of at most `largest` bytes. A FIFO, a device or a directory is never read or waited
// for. False with the reason otherwise.
bool readRegularFile(const QString& path, qint64 largest, QByteArray& bytes, QString& why);

}  // namespace vellora
