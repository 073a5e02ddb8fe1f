#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vellora {

// A section of a list file kept as it was read.
struct CarriedSection {
    QString name;
    // For a left-over "WatermarkList<n>" past "FileCount": n, which may have to move up when the
    // list grows into it; -1 for a section kept under its own name.
    int number = -1;
    QStringList lines;

    bool operator==(const CarriedSection&) const = default;
};

// What a watermark list file held that this version does not understand (written by a newer
// version, or by hand): it is carried with the list and written back as it was, so that saving
// the list never destroys it.
struct CarriedListParts {
    QStringList mainLines;           // lines of [Main] other than "FileCount"
    QList<QStringList> entries;      // the lines of entries of a kind this version does not know
    QList<CarriedSection> sections;  // every other section the list does not own

    bool isEmpty() const { return mainLines.isEmpty() && entries.isEmpty() && sections.isEmpty(); }
    bool operator==(const CarriedListParts&) const = default;
};

}  // namespace vellora
