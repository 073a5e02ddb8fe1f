#include "documents/regular_file_check.h"

#include <QFile>

#include <sys/stat.h>

namespace vellora {

namespace {

const char* kindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "a folder";
    if (S_ISFIFO(mode)) return "a FIFO";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
    if (S_ISSOCK(mode)) return "a socket";
    return "not a file";
}

}  // namespace

QString notRegularFileReason(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat target {};
    // stat follows a link to its end: a link is as good as the file it leads to.
    // Nothing there (or a broken link): nothing to refuse; opening it reports the missing file.
    if (::stat(name.constData(), &target) != 0) return QString();
    if (S_ISREG(target.st_mode)) return QString();
    struct stat link {};
    const bool viaLink = ::lstat(name.constData(), &link) == 0 && S_ISLNK(link.st_mode);
    return QStringLiteral("Not a regular file: %1%2")
        .arg(viaLink ? QStringLiteral("a link to ") : QString(),
             QLatin1String(kindOf(target.st_mode)));
}

}  // namespace vellora
