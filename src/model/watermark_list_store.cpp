#include "model/watermark_list_store.h"

#include <QDir>
#include <QFileInfo>

#include "model/file_extension.h"
#include "model/watermark_key_blocks.h"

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
    if (entry.pText) resolveAgainst(folder, entry.pText->LinkPDFPath);
    if (entry.pImage) {
        resolveAgainst(folder, entry.pImage->ImgPath);
        resolveAgainst(folder, entry.pImage->LinkPDFPath);
    }
    if (entry.pPDF) resolveAgainst(folder, entry.pPDF->Path);
    if (entry.pShape) resolveAgainst(folder, entry.pShape->LinkPDFPath);
}

void readKindBlock(CWatermarkData& entry, const CWatermarkData& defaults, const QString& section,
                   const IniFile& file) {
    switch (entry.WMType) {
        case kTextKind:
            ReadTextWM(*entry.pText, *defaults.pText, section, file);
            break;
        case kDateTimeKind:
            ReadDateTimeWM(*entry.pDateTime, *defaults.pDateTime, section, file);
            break;
        case kImageKind:
            ReadImageWM(*entry.pImage, *defaults.pImage, section, file);
            break;
        case kPdfKind:
            ReadPDFWM(*entry.pPDF, *defaults.pPDF, section, file);
            break;
        case kShapeKind:
            ReadShapeWM(*entry.pShape, *defaults.pShape, section, file);
            break;
    }
}

// Loads the file for an update that must not create it.
bool loadExisting(IniFile& file, const QString& filePath) {
    return QFileInfo(filePath).isFile() && file.load(filePath);
}

}  // namespace

QString watermarkSectionName(int index) {
    return kSectionPrefix + QString::number(index);
}

void writeWatermarkEntry(const CWatermarkData& entry, const QString& section, IniFile& file) {
    file.writeInt(section, kTypeKey, entry.WMType);
    file.writeString(section, kKindWordKey, entry.WMstrType);
    file.writeInt(section, kCheckKey, entry.WMOnCheck);
    file.writeString(section, kNameKey, entry.WMName);
    file.writeString(section, kThumbKey, entry.WMThumPath);
    switch (entry.WMType) {
        case kTextKind:
            if (entry.pText) WriteTextWM(*entry.pText, section, file);
            break;
        case kDateTimeKind:
            if (entry.pDateTime) WriteDateTimeWM(*entry.pDateTime, section, file);
            break;
        case kImageKind:
            if (entry.pImage) WriteImageWM(*entry.pImage, section, file);
            break;
        case kPdfKind:
            if (entry.pPDF) WritePDFWM(*entry.pPDF, section, file);
            break;
        case kShapeKind:
            if (entry.pShape) WriteShapeWM(*entry.pShape, section, file);
            break;
    }
}

void SaveWatermarkList(const CWatermarkList& list, IniFile& file, bool onlyChecked) {
    file.writeInt(kMainSection, kFileCountKey, int(list.size()));
    int written = 0;
    for (const CWatermarkData& entry : list) {
        if (onlyChecked && !entry.WMOnCheck) continue;
        writeWatermarkEntry(entry, watermarkSectionName(written++), file);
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
    IniFile file;
    if (!loadExisting(file, filePath)) return false;
    file.writeInt(kMainSection, kFileCountKey, int(list.size()));
    for (qsizetype i = qMax(firstIndex, 0); i < list.size(); ++i)
        writeWatermarkEntry(list[i], watermarkSectionName(int(i)), file);
    return file.save();
}

bool SaveWatermark(const CWatermarkList& list, int index, const QString& filePath) {
    IniFile file;
    if (!loadExisting(file, filePath)) return false;
    if (index >= 0 && index < list.size())
        writeWatermarkEntry(list[index], watermarkSectionName(index), file);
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
    const QList<int> present =
        file.numberedSections(kSectionPrefix, file.readInt(kMainSection, kFileCountKey, 0));
    WatermarkNames names(list);
    for (const int i : present) {
        const QString section = watermarkSectionName(i);
        CWatermarkData entry;
        CWatermarkData defaults;
        entry.WMType = file.readInt(section, kTypeKey, -1);
        if (!isWatermarkKind(entry.WMType)) continue;
        entry.WMstrType = file.readString(section, kKindWordKey, entry.WMstrType);
        entry.WMOnCheck = file.readInt(section, kCheckKey, entry.WMOnCheck);
        entry.WMName = file.readString(section, kNameKey, entry.WMName);
        entry.WMThumPath = file.readPath(section, kThumbKey, entry.WMThumPath);
        entry.SetType(entry.WMType);
        defaults.SetType(entry.WMType);
        readKindBlock(entry, defaults, section, file);
        // The entry and its record carry one name; a file that names only the record keeps it.
        if (entry.WMName.isEmpty()) entry.WMName = entry.recordName();
        entry.setName(names.takeUnique(entry.WMName));
        if (options.resolveRelativePaths) resolveRelativePaths(entry, folder);
        if (options.ensureThumbnail) options.ensureThumbnail(entry);
        list.append(std::move(entry));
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
