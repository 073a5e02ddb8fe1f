#include "engine/run_targets.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include "engine/output_names.h"

#include <sys/stat.h>

namespace vellora {

namespace {

QString pathKey(const QString& path) {
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath()).toCaseFolded();
}

// The same text for every path of one file: links, hard links and other spellings included. A
// file that is not there is known by its path.
QString fileIdentity(const QString& path) {
    struct stat status {};
    if (::stat(QFile::encodeName(path).constData(), &status) == 0) {
        return QStringLiteral("%1:%2").arg(status.st_dev).arg(status.st_ino);
    }
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

bool existsOnDisk(const QString& path) {
    const QFileInfo info(path);
    return info.exists() || info.isSymLink();
}

// The paths a run has handed out so far.
class ClaimedPaths {
  public:
    void claim(const QString& path) { m_claimed.insert(pathKey(path)); }
    bool isTaken(const QString& path, const QString& ownSource = QString()) const {
        const QString key = pathKey(path);
        return m_claimed.contains(key) && (ownSource.isEmpty() || key != pathKey(ownSource));
    }
    // `path`, numbered when it is taken (or, with `newFile`, when a file is there); the result
    // is claimed.
    QString claimFree(const QString& path, const QString& ownSource = QString(),
                      bool newFile = false) {
        QString free = path;
        for (int n = 1; isTaken(free, ownSource) || (newFile && existsOnDisk(free)); ++n) {
            free = numberedPath(path, n);
        }
        claim(free);
        return free;
    }

  private:
    QSet<QString> m_claimed;
};

QString saveAsPath(const RunParameters& parameters, const QStringList& fileNames,
                   const QHash<QString, int>& nameCounts, int index) {
    if (!parameters.saveAsFolder.isEmpty()) {
        const QString& name = fileNames.at(index);
        return saveAsFolderTarget(parameters.saveAsFolder, name, index, nameCounts.value(name) > 1);
    }
    if (!parameters.saveAsPath.isEmpty()) {
        return saveAsTarget(parameters.saveAsPath, fileNames, index);
    }
    return {};
}

}  // namespace

QString backupFolderOf(const SSetting& settings) {
    if (settings.SetGlblBkFile == 0 || settings.SetGlBkRadio != 1) return {};
    return settings.SetGlPagePath.trimmed().isEmpty() ? QString() : settings.SetGlPagePath;
}

std::vector<DocumentTargets> planRunTargets(const CPDFDocmentsList& documents,
                                            const RunParameters& parameters) {
    const SSetting& s = parameters.settings;
    QStringList fileNames;
    // Counted once: a run of a million documents cannot look through all names for each.
    QHash<QString, int> nameCounts;
    ClaimedPaths claimed;
    for (const CPDFDocmentsData& d : documents) {
        fileNames.append(d.FileName);
        ++nameCounts[d.FileName];
        claimed.claim(d.FilePath);
    }
    std::vector<DocumentTargets> targets(documents.size());
    QHash<QString, int> firstEntry;  // file identity -> its first entry
    for (int i = 0; i < documents.size(); ++i) {
        const CPDFDocmentsData& d = documents.at(i);
        DocumentTargets& t = targets[i];
        const QString identity = fileIdentity(d.FilePath);
        const auto known = firstEntry.constFind(identity);
        if (known != firstEntry.constEnd()) {
            t.duplicateOf = known.value();
            continue;
        }
        firstEntry.insert(identity, i);
        t.backUp = s.SetGlblBkFile != 0;
        // Without a backup folder there is no place for the copy (never the current folder).
        const QString backupFolder = backupFolderOf(s);
        if (t.backUp && (s.SetGlBkRadio != 1 || !backupFolder.isEmpty())) {
            t.backupPath = claimed.claimFree(!backupFolder.isEmpty()
                                                 ? backupInFolderPath(backupFolder, d.FileName)
                                                 : backupBesidePath(d.FilePath),
                                             QString(), true);
        }
        switch (parameters.mode) {
            case RunMode::Save:
            case RunMode::SaveAndPrint:
            case RunMode::RemoveWatermarks:
                t.outputPath = d.FilePath;
                break;
            case RunMode::SaveAs: {
                const QString wanted = saveAsPath(parameters, fileNames, nameCounts, i);
                if (!wanted.isEmpty()) t.outputPath = claimed.claimFree(wanted, d.FilePath);
                break;
            }
            case RunMode::Print:
                break;
        }
    }
    return targets;
}

}  // namespace vellora
