#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

namespace vellora {

// One page of a document's page plan: the page (from 1) and the indices, in the watermark list,
// of the watermarks to draw on it.
struct STWatermarkListOnPage {
    int PageNumber = 0;
    QList<int> WatermarkIndices;

    bool operator==(const STWatermarkListOnPage&) const = default;
};

// Row icons of a document (`IconIndex`).
enum DocumentIcon : int {
    kIconNotShown = -1,
    kIconDocument = 0,
    kIconProcessed = 1,
    kIconFailed = 2,
    kIconLocked = 3,
    kIconUnlocked = 4,
};

// FilePassword of a document that needs a password nobody has given yet.
inline const QString kLockedPasswordMarker = QStringLiteral("Locked");

// One document of the document list.
struct CPDFDocmentsData {
    QList<STWatermarkListOnPage> PageWatermarks;  // page plan; rebuilt before each run, not stored
    QString FileName;                             // name without folder
    QString FilePath;                             // full path
    QString FilePassword;  // "" opens without; kLockedPasswordMarker; or the accepted password
    int FilePageCount = -1;
    quint64 FileSize = ~quint64(0);
    QString FileNote;    // result text of the last run
    int FileIsLock = 0;  // note: 1 means usable (no password needed, or it was accepted)
    int IconIndex = kIconNotShown;

    // Same name and same path, compared case-sensitively.
    bool isSameDocument(const CPDFDocmentsData& other) const {
        return FileName == other.FileName && FilePath == other.FilePath;
    }
    bool operator==(const CPDFDocmentsData&) const = default;
};

// The application's ordered document list.
using CPDFDocmentsList = QList<CPDFDocmentsData>;

// One string per document: equal for the same name and path (case-sensitive), for sets and maps.
QString documentKey(const QString& fileName, const QString& filePath);
inline QString documentKey(const CPDFDocmentsData& d) {
    return documentKey(d.FileName, d.FilePath);
}

// Index of the record that is the same document (name and path), or -1.
int findDocument(const CPDFDocmentsList& list, const QString& fileName, const QString& filePath);

// Appends the records the list does not hold yet (same name and path), in their order, each
// once; returns how many were appended. Linear in both lists, for searches of many files.
int appendNewDocuments(CPDFDocmentsList& list, const CPDFDocmentsList& records);

}  // namespace vellora
