#include "model/watermark_list_store.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <array>

#include "model/file_extension.h"
#include "model/watermark_key_blocks.h"
#include "model/watermark_number_check.h"

namespace vellora {

namespace {

const QString kSectionPrefix = QStringLiteral("WatermarkList");
const QString kMainSection = QStringLiteral("Main");
const QString kFileCountKey = QStringLiteral("FileCount");
const QString kTypeKey = QStringLiteral("WMType");
const QString kKindWordKey = QStringLiteral("WMstrType");
const QString kCheckKey = QStringLiteral("WMOnCheck");
const QString kNameKey = QStringLiteral("WMName");
const QString kThumbKey = QStringLiteral("WMThumPath");

// Windows paths such as "C:\x" or "\\server\x" are not relative to anything here.
bool looksAbsoluteElsewhere(const QString& path) {
    return (path.size() >= 2 && path[1] == u':') || path.startsWith(u'\\');
}

void resolveAgainst(const QDir& folder, QString& path) {
    if (path.isEmpty() || QDir::isAbsolutePath(path) || looksAbsoluteElsewhere(path)) return;
    path = QDir::cleanPath(folder.absoluteFilePath(path));
}

void resolveRelativePaths(CWatermarkData& entry, const QDir& folder) {
    std::visit(
        [&](auto& r) {
            if constexpr (kIsKindRecord<decltype(r)>) {
                using R = std::decay_t<decltype(r)>;
                for (QString* path : ModelKind<R>::filePaths(r)) resolveAgainst(folder, *path);
            }
        },
        entry.record);
}

// Reads the kind block into the entry's record, which is new and holds the defaults.
void readKindBlock(CWatermarkData& entry, const QString& section, const IniFile& file) {
    std::visit(
        [&](auto& r) {
            if constexpr (kIsKindRecord<decltype(r)>) {
                using R = std::decay_t<decltype(r)>;
                ModelKind<R>::read(r, R(), section, file);
            }
        },
        entry.record);
}

// Loads the file for an update that must not create it.
bool loadExisting(IniFile& file, const QString& filePath) {
    return QFileInfo(filePath).isFile() && file.load(filePath);
}

// The keys an entry of the kind writes, case-folded and as hashes: found once, by writing one.
struct OwnKeys {
    QSet<QString> folded;
    QHash<size_t, QString> byHash;
};

const OwnKeys& ownKeys(int kind) {
    static const std::array<OwnKeys, kKindCount> keys = [] {
        std::array<OwnKeys, kKindCount> all;
        const QString section = QStringLiteral("Entry");
        for (int k = 0; k < kKindCount; ++k) {
            CWatermarkData entry;
            entry.SetType(k);
            IniFile file;
            writeWatermarkEntry(entry, section, file);
            for (const QString& line : file.sectionLines(section)) {
                const QString key = IniFile::lineKey(line);
                all[k].folded.insert(key);
                all[k].byHash.insert(IniFile::keyHash(key), key);
            }
        }
        return all;
    }();
    return keys[std::clamp(kind, 0, kKindCount - 1)];
}

// The key lines of the entry's section that its own keys do not account for.
QStringList unknownKeyLines(const CWatermarkData& entry, const QString& section,
                            const IniFile& file) {
    const OwnKeys& own = ownKeys(entry.WMType());
    // The usual case, an entry this version wrote, is settled without a look at each key.
    if (file.sectionKeysWithin(section, own.byHash)) return {};
    // A list field may be spread over more lines than a default entry writes.
    const QString spread = std::visit(
        [](const auto& r) {
            if constexpr (kIsKindRecord<decltype(r)>)
                return QString::fromLatin1(ModelKind<std::decay_t<decltype(r)>>::spreadKeys);
            else
                return QString();
        },
        entry.record);
    return file.sectionKeyLines(section, [&](const QString& key) {
        return !own.folded.contains(key) && !(!spread.isEmpty() && key.startsWith(spread));
    });
}

// Keeps the sections of the file that the list does not own, and the unknown lines of [Main].
void carryOtherParts(const IniFile& file, int fileCount, CarriedListParts& carried) {
    QSet<QString> mainKeys{kFileCountKey.toCaseFolded()};
    for (const QString& line : carried.mainLines) mainKeys.insert(IniFile::lineKey(line));
    for (const QString& line : file.sectionLines(kMainSection)) {
        if (line.trimmed().isEmpty()) continue;  // a blank line ends up last, where reads drop it
        const QString key = IniFile::lineKey(line);
        if (!key.isEmpty() && mainKeys.contains(key)) continue;
        mainKeys.insert(key);
        carried.mainLines.append(line);
    }
    // A section carried already (the same file imported twice, or a second section of the same
    // name, which no read can reach) is not carried twice.
    QSet<QString> taken;
    // Names as the file finds sections: without regard to case and surrounding white space.
    const auto folded = [](const QString& name) { return name.trimmed().toCaseFolded(); };
    for (const CarriedSection& c : carried.sections) taken.insert(folded(c.name));
    const QStringList names = file.sectionNames();
    for (qsizetype nth = 0; nth < names.size(); ++nth) {
        const QString& name = names[nth];
        if (folded(name) == folded(kMainSection)) continue;
        const int number = IniFile::sectionNumber(name, kSectionPrefix);
        if (number >= 0 && number < fileCount) continue;
        if (taken.contains(folded(name))) continue;
        taken.insert(folded(name));
        carried.sections.append(CarriedSection{name, number, file.sectionLinesAt(nth)});
    }
}

// Writes the entries from firstIndex on, each section replaced by what the entry holds, then
// what the list carries: entries of unknown kinds after the list's own (counted in "FileCount"),
// left-over sections past them, and sections of other names only where the file lacks them (an
// update must not undo a change made since, to the settings for one).
void writeLibrary(const CWatermarkList& list, IniFile& file, int firstIndex) {
    const int own = int(list.size());
    const int count = own + int(list.carried.entries.size());
    file.writeInt(kMainSection, kFileCountKey, count);
    file.appendSectionLines(kMainSection, list.carried.mainLines);
    for (int i = qMax(firstIndex, 0); i < own; ++i) {
        const QString section = watermarkSectionName(i);
        file.setSectionLines(section, {});
        writeWatermarkEntry(list[i], section, file);
        if (!list[i].unknownKeyLines.isEmpty())
            file.appendSectionLines(section, list[i].unknownKeyLines);
    }
    for (int j = 0; j < list.carried.entries.size(); ++j)
        file.setSectionLines(watermarkSectionName(own + j), list.carried.entries[j]);
    // Left-over sections move up, in their order, only as far as the list has grown into them.
    const QList<CarriedSection>& sections = list.carried.sections;
    QList<qsizetype> order;
    for (qsizetype k = 0; k < sections.size(); ++k)
        if (sections[k].number >= 0) order.append(k);
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
        return sections[a].number < sections[b].number;
    });
    QHash<qsizetype, qint64> numbers;
    qint64 next = count;
    for (const qsizetype k : order) {
        numbers.insert(k, qMax<qint64>(sections[k].number, next));
        next = numbers[k] + 1;
    }
    for (qsizetype k = 0; k < sections.size(); ++k) {
        if (sections[k].number >= 0)
            file.setSectionLines(kSectionPrefix + QString::number(numbers[k]), sections[k].lines);
        else if (!file.hasSection(sections[k].name))
            file.setSectionLines(sections[k].name, sections[k].lines);
        // Named as a section the list writes, so reads never reached it: kept after it as it
        // was, unless the file holds it already.
        else if (!file.hasSectionNamed(sections[k].name))
            file.appendSection(sections[k].name, sections[k].lines);
    }
}

}  // namespace

QString watermarkSectionName(int index) {
    return kSectionPrefix + QString::number(index);
}

void writeWatermarkEntry(const CWatermarkData& entry, const QString& section, IniFile& file) {
    file.writeInt(section, kTypeKey, entry.WMType());
    file.writeString(section, kKindWordKey, entry.WMstrType());
    file.writeInt(section, kCheckKey, entry.WMOnCheck);
    file.writeString(section, kNameKey, entry.WMName);
    file.writeString(section, kThumbKey, entry.WMThumPath);
    std::visit(
        [&](const auto& r) {
            if constexpr (kIsKindRecord<decltype(r)>)
                ModelKind<std::decay_t<decltype(r)>>::write(r, section, file);
        },
        entry.record);
}

void SaveWatermarkList(const CWatermarkList& list, IniFile& file, bool onlyChecked) {
    if (!onlyChecked) {
        writeLibrary(list, file, 0);
        return;
    }
    file.writeInt(kMainSection, kFileCountKey, int(list.size()));
    int written = 0;
    for (const CWatermarkData& entry : list) {
        if (onlyChecked && !entry.WMOnCheck) continue;
        const QString section = watermarkSectionName(written++);
        writeWatermarkEntry(entry, section, file);
        if (!entry.unknownKeyLines.isEmpty())
            file.appendSectionLines(section, entry.unknownKeyLines);
    }
    file.writeInt(kMainSection, kFileCountKey, written);
}

bool SaveWatermarkList(const CWatermarkList& list, const QString& filePath, bool onlyChecked) {
    IniFile file;
    if (!file.loadForUpdate(filePath)) return false;
    SaveWatermarkList(list, file, onlyChecked);
    return file.save();
}

QString ExportWatermarkList(const CWatermarkList& list, const QString& chosenPath) {
    const QString path = withFileExtension(chosenPath, QStringLiteral("wlis"));
    return SaveWatermarkList(list, path, true) ? path : QString();
}

bool AppendWatermarks(const CWatermarkList& list, const QString& filePath, int firstIndex) {
    return SaveWatermarkChanges(list, filePath, WatermarkListChanges::from(firstIndex));
}

bool SaveWatermark(const CWatermarkList& list, int index, const QString& filePath) {
    return SaveWatermarkChanges(list, filePath, WatermarkListChanges::ofEntries({index}));
}

bool SaveWatermarkChanges(const CWatermarkList& list, const QString& filePath,
                          const WatermarkListChanges& changes) {
    IniFile file;
    if (!loadExisting(file, filePath)) return false;
    const int size = int(list.size());
    int writtenFrom = size;
    if (changes.entriesFrom != WatermarkListChanges::kNone || changes.wholeFile) {
        const int first = changes.wholeFile ? 0 : changes.entriesFrom;
        writeLibrary(list, file, first);
        writtenFrom = std::clamp(first, 0, size);
    }
    QList<int> entries = changes.entries.values();
    std::sort(entries.begin(), entries.end());
    for (const int i : entries) {
        if (i < 0 || i >= writtenFrom) continue;
        const QString section = watermarkSectionName(i);
        file.setSectionLines(section, {});
        writeWatermarkEntry(list[i], section, file);
        if (!list[i].unknownKeyLines.isEmpty())
            file.appendSectionLines(section, list[i].unknownKeyLines);
    }
    QList<int> checks = changes.checks.values();
    std::sort(checks.begin(), checks.end());
    for (const int i : checks) {
        if (i < 0 || i >= writtenFrom || changes.entries.contains(i)) continue;
        file.writeInt(watermarkSectionName(i), kCheckKey, list[i].WMOnCheck);
    }
    return file.save();
}

bool SaveWatermarkCheck(int index, const QString& filePath, int value) {
    IniFile file;
    if (!loadExisting(file, filePath)) return false;
    file.writeInt(watermarkSectionName(index), kCheckKey, value);
    return file.save();
}

bool LoadWatermarks(CWatermarkList& list, const IniFile& file,
                    const WatermarkLoadOptions& options) {
    const QDir folder = QFileInfo(file.path()).absoluteDir();
    // A damaged file may claim billions of sections: only those present are read.
    const int fileCount = file.readInt(kMainSection, kFileCountKey, 0);
    const QList<int> present = file.numberedSections(kSectionPrefix, fileCount);
    WatermarkNames names(list);
    const qsizetype firstNew = list.size();
    const qsizetype firstCarried = list.carried.entries.size();
    for (const int i : present) {
        const QString section = watermarkSectionName(i);
        CWatermarkData entry;
        const int kind = file.readInt(section, kTypeKey, -1);
        if (!isWatermarkKind(kind)) {
            // A kind of a newer version (or no kind at all) is not shown, but kept.
            if (!file.sectionLines(section).isEmpty())
                list.carried.entries.append(file.sectionLines(section));
            continue;
        }
        // The kind word follows the kind, whatever the file says.
        entry.WMOnCheck = file.readInt(section, kCheckKey, entry.WMOnCheck);
        entry.WMName = file.readString(section, kNameKey, entry.WMName);
        entry.WMThumPath = file.readPath(section, kThumbKey, entry.WMThumPath);
        entry.SetType(kind);
        readKindBlock(entry, section, file);
        entry.unknownKeyLines = unknownKeyLines(entry, section, file);
        if (options.settleOutOfRange) settleOutOfRangeNumbers(entry);
        // The entry and its record carry one name; a file that names only the record keeps it.
        if (entry.WMName.isEmpty()) entry.WMName = entry.recordName();
        entry.setName(names.takeUnique(entry.WMName));
        if (options.resolveRelativePaths) resolveRelativePaths(entry, folder);
        if (options.ensureThumbnail) options.ensureThumbnail(entry);
        list.append(std::move(entry));
    }
    carryOtherParts(file, fileCount, list.carried);
    if (options.sectionsMoved) {
        // A write puts the known entries first, from 0, and the carried ones after them.
        const qsizetype own = list.size() - firstNew;
        const qsizetype carried = list.carried.entries.size() - firstCarried;
        bool moved = fileCount != own + carried;
        qsizetype known = 0;
        qsizetype unknown = 0;
        for (const int i : present) {
            const QString section = watermarkSectionName(i);
            if (isWatermarkKind(file.readInt(section, kTypeKey, -1)))
                moved = moved || i != known++;
            else if (!file.sectionLines(section).isEmpty())
                moved = moved || i != own + unknown++;
        }
        *options.sectionsMoved = moved;
    }
    return true;
}

bool LoadWatermarks(CWatermarkList& list, const QString& filePath,
                    const WatermarkLoadOptions& options) {
    IniFile file;
    if (!file.load(filePath)) return false;
    return LoadWatermarks(list, file, options);
}

bool LoadWatermarkListFile(CWatermarkList& list, const QString& filePath, QString& error,
                           const WatermarkLoadOptions& options) {
    IniFile file;
    if (!file.load(filePath)) {
        error = file.errorString();
        return false;
    }
    if (!file.hasSection(kMainSection)) {
        error =
            filePath + QStringLiteral(" is not a watermark list file (it has no [Main] section)");
        return false;
    }
    return LoadWatermarks(list, file, options);
}

}  // namespace vellora
