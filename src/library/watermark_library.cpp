#include "library/watermark_library.h"

#include <algorithm>

#include "library/watermark_copy_name.h"
#include "model/ini_file.h"
#include "model/thumbnail_files.h"
#include "model/watermark_list_store.h"

namespace vellora {

WatermarkLibrary::WatermarkLibrary(DataFolder folder, const SSetting& settings, QObject* parent)
    : QObject(parent),
      folder_(std::move(folder)),
      settings_(settings),
      writer_(folder_.runVariablesFile()) {}

WatermarkLibrary::~WatermarkLibrary() {
    if (!changedThumbnailPaths_.isEmpty()) write({});
}

int WatermarkLibrary::checkedCount() const {
    return int(std::count_if(list_.cbegin(), list_.cend(),
                             [](const CWatermarkData& e) { return e.WMOnCheck != 0; }));
}

int WatermarkLibrary::rowOfKey(int key) const {
    if (rowsStale_) {
        rows_.clear();
        rows_.reserve(list_.size());
        for (int row = 0; row < list_.size(); ++row) rows_.insert(list_.at(row).ThumbIndex, row);
        rowsStale_ = false;
    }
    return rows_.value(key, -1);
}

// --- loading, import and export ------------------------------------------------------------

void WatermarkLibrary::load() {
    if (!loaded_) load(IniFile(folder_.runVariablesFile()));
}

void WatermarkLibrary::load(const IniFile& runVariables) {
    if (loaded_) return;
    loaded_ = true;
    CWatermarkList grown = list_;
    WatermarkLoadOptions options;
    bool moved = false;
    options.sectionsMoved = &moved;
    LoadWatermarks(grown, runVariables, options);
    takeGrownList(std::move(grown));
    // Later changes write single sections by the list's numbering: the file takes it first.
    if (moved) write(WatermarkListChanges::from(0));
}

int WatermarkLibrary::importList(const QString& path, QString* error) {
    const int first = size();
    CWatermarkList grown = list_;
    QString why;
    if (!LoadWatermarkListFile(grown, path, why)) {
        if (error) *error = why;
        return -1;
    }
    takeGrownList(std::move(grown));
    write(WatermarkListChanges::from(first));
    return first;
}

QString WatermarkLibrary::exportChecked(const QString& chosenPath) const {
    return ExportWatermarkList(list_, chosenPath);
}

void WatermarkLibrary::takeGrownList(CWatermarkList grown) {
    const int first = size();
    const int last = int(grown.size()) - 1;
    // What the file held beyond the rows (entries of a newer version) comes along either way.
    if (last < first) {
        list_.carried = std::move(grown.carried);
        return;
    }
    emit entriesAboutToBeInserted(first, last);
    list_ = std::move(grown);
    keyNewRows(first);
    emit entriesInserted();
}

void WatermarkLibrary::keyNewRows(int first) {
    for (int row = first; row < list_.size(); ++row) {
        list_[row].ThumbIndex = nextKey_++;
        if (!rowsStale_) rows_.insert(list_[row].ThumbIndex, row);
    }
}

// --- changes of entries --------------------------------------------------------------------

int WatermarkLibrary::add(CWatermarkData entry) {
    entry.WMOnCheck = 0;
    const int row = size();
    emit entriesAboutToBeInserted(row, row);
    list_.append(std::move(entry));
    keyNewRows(row);
    emit entriesInserted();
    editedThumbnails_.insert(list_.at(row).ThumbIndex);
    write(WatermarkListChanges::from(row));
    return row;
}

CWatermarkData WatermarkLibrary::duplicateOf(int row) const {
    if (!isRow(row)) return {};
    CWatermarkData duplicate = list_.at(row);
    duplicate.setName(copyWatermarkName(list_, list_.at(row).WMName));
    duplicate.WMThumPath.clear();
    return duplicate;
}

void WatermarkLibrary::replace(int row, CWatermarkData edited) {
    if (!isRow(row)) return;
    const CWatermarkData& entry = list_.at(row);
    edited.WMOnCheck = entry.WMOnCheck;
    // Keys of a newer version stay with the watermark through the edit.
    edited.unknownKeyLines = entry.unknownKeyLines;
    if (entry.WMThumPath != edited.WMThumPath) {
        deleteThumbnailFile(entry.WMThumPath, folder_.imagesFolder());
    }
    const int oldKey = entry.ThumbIndex;
    // The entry's kind stands for it until the new thumbnail is made.
    changedThumbnailPaths_.remove(oldKey);
    rows_.remove(oldKey);
    list_[row] = std::move(edited);
    list_[row].ThumbIndex = nextKey_++;
    if (!rowsStale_) rows_.insert(list_[row].ThumbIndex, row);
    editedThumbnails_.insert(list_[row].ThumbIndex);
    emit entryReplaced(row, oldKey);
    write(WatermarkListChanges::ofEntries({row}));
}

bool WatermarkLibrary::remove(QList<int> rows) {
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    bool tickedRemoved = false;
    bool removed = false;
    for (int row : std::as_const(rows)) {
        if (!isRow(row)) continue;
        tickedRemoved = tickedRemoved || list_.at(row).WMOnCheck != 0;
        deleteThumbnailFile(list_.at(row).WMThumPath, folder_.imagesFolder());
        emit entryAboutToBeRemoved(row);
        list_.removeAt(row);
        rowsStale_ = true;
        removed = true;
        emit entryRemoved();
    }
    // Sections beyond the new count stay in the file and are never read. A missing file is
    // written whole, settings included, as every other change does.
    if (removed) write(WatermarkListChanges::from(0));
    return tickedRemoved;
}

void WatermarkLibrary::swap(int a, int b) {
    if (!isRow(a) || !isRow(b) || a == b) return;
    list_.swapItemsAt(a, b);
    if (!rowsStale_) {
        rows_.insert(list_.at(a).ThumbIndex, a);
        rows_.insert(list_.at(b).ThumbIndex, b);
    }
    emit entriesChanged(a, a);
    emit entriesChanged(b, b);
    write(WatermarkListChanges::ofEntries({a, b}));
}

bool WatermarkLibrary::setTick(int row, bool ticked) {
    if (!isRow(row) || (list_.at(row).WMOnCheck != 0) == ticked) return false;
    list_[row].WMOnCheck = ticked ? 1 : 0;
    emit entriesChanged(row, row);
    write(WatermarkListChanges::ofChecks({row}));
    return true;
}

int WatermarkLibrary::setEveryTick(bool ticked) {
    QSet<int> changed;
    for (int row = 0; row < list_.size(); ++row) {
        if ((list_.at(row).WMOnCheck != 0) == ticked) continue;
        list_[row].WMOnCheck = ticked ? 1 : 0;
        changed.insert(row);
    }
    if (changed.isEmpty()) return 0;
    emit entriesChanged(0, size() - 1);
    write(WatermarkListChanges::ofChecks(changed));
    return int(changed.size());
}

// --- thumbnails and writes -----------------------------------------------------------------

int WatermarkLibrary::thumbnailMade(int key, const QString& askedPath, const QString& path) {
    const int row = rowOfKey(key);
    // The thumbnail of what the user has just made or edited completes that change.
    const bool completesEdit = editedThumbnails_.remove(key);
    if (row < 0) {
        // Made for an entry that has gone (deleted, or edited since): not wanted.
        if (path != askedPath) deleteThumbnailFile(path, folder_.imagesFolder());
        return -1;
    }
    if (list_.at(row).WMThumPath != path) {
        list_[row].WMThumPath = path;
        changedThumbnailPaths_.insert(key);
        if (completesEdit) write({});
    }
    return row;
}

void WatermarkLibrary::write(WatermarkListChanges changes) {
    for (const int key : std::as_const(changedThumbnailPaths_)) {
        const int row = rowOfKey(key);
        if (row >= 0) changes.entries.insert(row);
    }
    changedThumbnailPaths_.clear();
    writer_.post(list_, settings_, changes);
}

bool WatermarkLibrary::saveAll(QString* error) {
    // The whole file is written afresh: the paths waiting go with it.
    changedThumbnailPaths_.clear();
    return writer_.postAndWait(list_, settings_, WatermarkListChanges::everything(), error);
}

void WatermarkLibrary::waitForWrites() {
    if (!changedThumbnailPaths_.isEmpty()) write({});
    writer_.waitUntilWritten();
}

}  // namespace vellora
