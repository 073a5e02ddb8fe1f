/*
 * Stores the hot directory list as a JSON array of objects keyed by the constants below. It checks
 * a directory's folders before the directory is watched, and it reads a passwords file only when
 * no one but its owner may read it.
 */
#include "hotdirs/hot_directory.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>

#include "pdflib/atomic_file.h"

namespace vellora {

namespace {

const QString kInFolder = QStringLiteral("in");
const QString kWatermarks = QStringLiteral("watermarks");
const QString kAction = QStringLiteral("action");
const QString kOutFolder = QStringLiteral("out");
const QString kDoneFolder = QStringLiteral("done");
const QString kErrorFolder = QStringLiteral("error");
const QString kPasswords = QStringLiteral("passwords");
const QString kJobs = QStringLiteral("jobs");
const QString kInPlace = QStringLiteral("in-place");
const QString kToFolder = QStringLiteral("save-to-folder");

// Action is written as the in-place or save-to-folder string, and fromJson reads it back. A round
// trip keeps every field, except that jobs outside 1 to 64 is clamped on reading.
QJsonObject toJson(const HotDirectory& d) {
    QJsonObject o;
    o.insert(kInFolder, d.inFolder);
    o.insert(kWatermarks, d.watermarkListFile);
    o.insert(kAction, d.action == HotDirectory::Action::SaveInPlace ? kInPlace : kToFolder);
    o.insert(kOutFolder, d.outFolder);
    o.insert(kDoneFolder, d.doneFolder);
    o.insert(kErrorFolder, d.errorFolder);
    o.insert(kPasswords, d.passwordsFile);
    o.insert(kJobs, d.jobs);
    return o;
}

HotDirectory fromJson(const QJsonObject& o) {
    HotDirectory d;
    d.inFolder = o.value(kInFolder).toString();
    d.watermarkListFile = o.value(kWatermarks).toString();
    // Any action string other than in-place, including a missing one, means SaveToFolder.
    d.action = o.value(kAction).toString() == kInPlace ? HotDirectory::Action::SaveInPlace
                                                       : HotDirectory::Action::SaveToFolder;
    d.outFolder = o.value(kOutFolder).toString();
    d.doneFolder = o.value(kDoneFolder).toString();
    d.errorFolder = o.value(kErrorFolder).toString();
    d.passwordsFile = o.value(kPasswords).toString();
    // A missing jobs value gives 1; 0 becomes 1 and 100 becomes 64.
    d.jobs = std::clamp(o.value(kJobs).toInt(1), 1, 64);
    return d;
}

bool isFolder(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// Compared after links and relative parts are resolved, so in and ./in count as the same folder.
bool sameFolder(const QString& a, const QString& b) {
    return !a.isEmpty() && !b.isEmpty() &&
           QFileInfo(a).canonicalFilePath() == QFileInfo(b).canonicalFilePath();
}

}  // namespace

// The checks run in this order and the first problem found is returned.
QString HotDirectory::problem() const {
    if (!isFolder(inFolder)) return QStringLiteral("the watched folder does not exist");
    if (action == Action::SaveToFolder) {
        if (!isFolder(outFolder)) return QStringLiteral("the output folder does not exist");
        // Outputs would arrive as new files and be stamped again, without end.
        if (sameFolder(outFolder, inFolder))
            return QStringLiteral("the output folder is the watched folder");
    }
    // Empty done and error folders are allowed; the file then stays where it arrived.
    for (const QString& folder : {doneFolder, errorFolder}) {
        if (!folder.isEmpty() && !isFolder(folder))
            return QStringLiteral("the folder %1 does not exist").arg(folder);
        if (sameFolder(folder, inFolder))
            return QStringLiteral("the done and error folders must not be the watched folder");
    }
    return {};
}

bool loadHotDirectories(const QString& path, QList<HotDirectory>& directories, QString& error) {
    // Cleared first, so on any failure the list is empty.
    directories.clear();
    QFile file(path);
    if (!file.exists()) return true;
    if (!file.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
        return false;
    }
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll(), &parse);
    // A document that parses but is not an array is refused like a parse error.
    if (parse.error != QJsonParseError::NoError || !doc.isArray()) {
        error = QStringLiteral("%1 is not a list of hot directories").arg(path);
        return false;
    }
    for (const QJsonValue& v : doc.array()) {
        // Entries that are not objects are skipped without an error.
        if (v.isObject()) directories.append(fromJson(v.toObject()));
    }
    return true;
}

bool saveHotDirectories(const QString& path, const QList<HotDirectory>& directories,
                        QString& error) {
    QJsonArray array;
    for (const HotDirectory& d : directories) array.append(toJson(d));
    const QByteArray data = QJsonDocument(array).toJson();
    return writeBytesAtomically(path, data, error);
}

bool readPasswordsFile(const QString& path, QStringList& passwords, QString& error) {
    struct stat st {};
    const QByteArray local = QFile::encodeName(path);
    if (::stat(local.constData(), &st) != 0) {
        error = QStringLiteral("cannot read the passwords file %1").arg(path);
        return false;
    }
    // Any group or other permission bit refuses the file. Mode 0600 or 0400 passes, 0640 fails on
    // the group read bit, and so does 0601.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0) {
        error = QStringLiteral(
                    "the passwords file %1 may be read by others than its owner "
                    "(chmod 600 it)")
                    .arg(path);
        return false;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error =
            QStringLiteral("cannot read the passwords file %1: %2").arg(path, file.errorString());
        return false;
    }
    // Cleared only once the file is open, so a refused file leaves the caller's earlier list
    // untouched.
    passwords.clear();
    for (const QByteArray& line : file.readAll().split('\n')) {
        QString password = QString::fromUtf8(line);
        // Lines are split on newline and a trailing carriage return is dropped, so CRLF files
        // work. Empty lines are skipped, but other spaces stay part of the password.
        if (password.endsWith(QLatin1Char('\r'))) password.chop(1);
        if (!password.isEmpty()) passwords.append(password);
    }
    return true;
}

}  // namespace vellora
