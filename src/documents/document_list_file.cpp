#include "documents/document_list_file.h"

#include "documents/regular_file_check.h"
#include "model/ini_file.h"
#include "model/password_scrambling.h"
#include "model/profile_numbers.h"

namespace vellora {

namespace {

const QString kSectionPrefix = QStringLiteral("FileList");
const QString kMainSection = QStringLiteral("Main");
const QString kFileCountKey = QStringLiteral("FileCount");

QString documentSection(int index) {
    return kSectionPrefix + QString::number(index);
}

}  // namespace

bool ExportDocumentList(const CPDFDocmentsList& list, const QString& filePath, QString* error) {
    IniFile file;
    if (!file.loadForUpdate(filePath)) {
        if (error) *error = file.errorString();
        return false;
    }
    file.writeInt(kMainSection, kFileCountKey, int(list.size()));
    for (qsizetype i = 0; i < list.size(); ++i) {
        const CPDFDocmentsData& doc = list[i];
        const QString section = documentSection(int(i));
        file.writeString(section, QStringLiteral("FileName"), doc.FileName);
        file.writeString(section, QStringLiteral("FilePath"), doc.FilePath);
        file.writeInt(section, QStringLiteral("FilePageCount"), doc.FilePageCount);
        file.writeString(section, QStringLiteral("FilePassword"),
                         ScramblePassword(doc.FilePassword));
        file.writeInt(section, QStringLiteral("FileIsLock"), doc.FileIsLock ? 1 : 0);
        file.writeString(section, QStringLiteral("FileSize"), QString::number(doc.FileSize));
        file.writeString(section, QStringLiteral("FileNote"), doc.FileNote);
    }
    if (file.save()) return true;
    if (error) *error = file.errorString();
    return false;
}

bool ImportDocumentList(CPDFDocmentsList& list, const QString& filePath, QString* error) {
    list.clear();
    IniFile file;
    if (!file.load(filePath)) {
        if (error) *error = file.errorString();
        return false;
    }
    // Not a document list at all (another file chosen by mistake): refused, not read as empty.
    if (!file.hasSectionNamed(kMainSection)) {
        if (error) *error = QStringLiteral("%1 is not a PDF document list.").arg(filePath);
        return false;
    }
    // A damaged count must not make millions of empty rows: only the sections present are read.
    const QList<int> present =
        file.numberedSections(kSectionPrefix, file.readInt(kMainSection, kFileCountKey, 0));
    list.reserve(present.size());
    for (const int i : present) {
        const QString section = documentSection(i);
        CPDFDocmentsData doc;
        doc.FileName = file.readString(section, QStringLiteral("FileName"));
        doc.FilePath = file.readPath(section, QStringLiteral("FilePath"));
        // The stored count may be anything (-5, 2147483647): not known until it is read from
        // the document itself (page_count_worker.h).
        doc.FilePageCount = -1;
        doc.FilePassword =
            UnscramblePassword(file.readString(section, QStringLiteral("FilePassword")));
        doc.FileIsLock = file.readInt(section, QStringLiteral("FileIsLock"), 0) != 0 ? 1 : 0;
        doc.FileSize = parseUnsigned64(
            file.readString(section, QStringLiteral("FileSize"), QStringLiteral("0")));
        doc.FileNote = file.readString(section, QStringLiteral("FileNote"));
        // Shown at once; a run refuses the entry again by itself (the path may change meanwhile).
        const QString refused = notRegularFileReason(doc.FilePath);
        if (!refused.isEmpty()) doc.FileNote = refused;
        list.append(doc);
    }
    return true;
}

}  // namespace vellora
