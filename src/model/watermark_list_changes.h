#pragma once

#include <QSet>

#include <algorithm>

namespace vellora {

// Which sections of a watermark list file a change of the list makes out of date, by the list's
// indexes at the time of the write. Changes made one after the other merge into one, to be
// written from the list as it stands then: a change that moves entries between indexes marks
// every index it moves, so the entry found at a marked index is always the one to write.
struct WatermarkListChanges {
    static constexpr int kNone = -1;

    // "FileCount" and every entry from this index to the end (0: the whole list); kNone: none.
    int entriesFrom = kNone;
    // Whole sections of single entries.
    QSet<int> entries;
    // Only the tick mark ("WMOnCheck") of these entries.
    QSet<int> checks;
    // The whole file written afresh, the settings included.
    bool wholeFile = false;

    bool isEmpty() const {
        return entriesFrom == kNone && entries.isEmpty() && checks.isEmpty() && !wholeFile;
    }

    void merge(const WatermarkListChanges& later) {
        if (later.entriesFrom != kNone) {
            entriesFrom =
                entriesFrom == kNone ? later.entriesFrom : std::min(entriesFrom, later.entriesFrom);
        }
        entries.unite(later.entries);
        checks.unite(later.checks);
        wholeFile = wholeFile || later.wholeFile;
    }

    static WatermarkListChanges from(int first) {
        WatermarkListChanges c;
        c.entriesFrom = first;
        return c;
    }
    static WatermarkListChanges ofEntries(const QSet<int>& indexes) {
        WatermarkListChanges c;
        c.entries = indexes;
        return c;
    }
    static WatermarkListChanges ofChecks(const QSet<int>& indexes) {
        WatermarkListChanges c;
        c.checks = indexes;
        return c;
    }
    static WatermarkListChanges everything() {
        WatermarkListChanges c;
        c.wholeFile = true;
        return c;
    }
};

}  // namespace vellora
