/*
 * Holds the watermark list in memory and turns each change into a write posted to a
 * RunVariablesWriter, emitting signals before and after the list changes. Every row gets a key
 * from the ever-rising m_nextKey. m_rows maps keys to rows: it is rebuilt lazily after removals,
 * while swaps and replacements patch it in place. Thumbnail paths coming from workers wait in
 * m_changedThumbnailPaths and go out with the next write, except those of entries just added or
 * edited, which are written at once.
 */
#include "library/watermark_library.h"

#include <algorithm>

#include "library/watermark_copy_name.h"
#include "model/ini_file.h"
#include "model/thumbnail_files.h"
#include "model/watermark_list_store.h"

namespace vellora {

WatermarkLibrary::WatermarkLibrary(DataFolder folder, const SSetting& settings, QObject* parent)
    : QObject(parent),
      m_folder(std::move(folder)),
      m_settings(settings),
      m_writer(m_folder.runVariablesFile()) {}

WatermarkLibrary::~WatermarkLibrary() {
    if (!m_changedThumbnailPaths.isEmpty()) write({});
}

int WatermarkLibrary::rowOfKey(int key) const {
    // Removals shift later rows: with keys 5, 6 and 7 at rows 0 to 2, removing row 0 puts key 6 at
    // row 0, so the whole map is rebuilt.
    if (m_rowsStale) {
        m_rows.clear();
        m_rows.reserve(m_list.size());
        for (int row = 0; row < m_list.size(); ++row) m_rows.insert(m_list.at(row).ThumbIndex, row);
        m_rowsStale = false;
    }
    return m_rows.value(key, -1);
}

// --- loading, import and export ------------------------------------------------------------

void WatermarkLibrary::load() {
    // The file is read only while nothing has been loaded yet.
    if (!m_loaded) load(IniFile(m_folder.runVariablesFile()));
}

void WatermarkLibrary::load(const IniFile& runVariables) {
    if (m_loaded) return;
    m_loaded = true;
    // Loads into a copy, so listeners see the new rows only between the begin and end signals of
    // takeGrownList().
    CWatermarkList grown = m_list;
    WatermarkLoadOptions options;
    bool moved = false;
    options.sectionsMoved = &moved;
    LoadWatermarks(grown, runVariables, options);
    takeGrownList(std::move(grown));
    // Later changes write single sections by the list's numbering: the file takes it first.
    if (moved) write(WatermarkListChanges::from(0));
}

int WatermarkLibrary::importList(const QString& path, QString* error) {
    // The old size is the row of the first imported entry.
    const int first = size();
    CWatermarkList grown = m_list;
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
    return ExportWatermarkList(m_list, chosenPath);
}

void WatermarkLibrary::takeGrownList(CWatermarkList grown) {
    const int first = size();
    const int last = int(grown.size()) - 1;
    // What the file held beyond the rows (entries of a newer version) comes along either way.
    if (last < first) {
        m_list.carried = std::move(grown.carried);
        return;
    }
    emit entriesAboutToBeInserted(first, last);
    m_list = std::move(grown);
    // Only the new rows are counted; the earlier ones are in m_checkedCount already.
    m_checkedCount += int(std::count_if(m_list.cbegin() + first, m_list.cend(),
                                        [](const CWatermarkData& e) { return e.WMOnCheck != 0; }));
    keyNewRows(first);
    emit entriesInserted();
}

void WatermarkLibrary::keyNewRows(int first) {
    for (int row = first; row < m_list.size(); ++row) {
        // Keys are never reused, so a thumbnail asked for a removed or replaced entry gets -1 from
        // rowOfKey().
        m_list[row].ThumbIndex = m_nextKey++;
        // A stale map skips the insert; the rebuild in rowOfKey() will pick these rows up.
        if (!m_rowsStale) m_rows.insert(m_list[row].ThumbIndex, row);
    }
}

// --- changes of entries --------------------------------------------------------------------

int WatermarkLibrary::add(CWatermarkData entry) {
    // Always unticked, so m_checkedCount needs no change here.
    entry.WMOnCheck = 0;
    const int row = size();
    emit entriesAboutToBeInserted(row, row);
    m_list.append(std::move(entry));
    keyNewRows(row);
    emit entriesInserted();
    // Marks the entry so that its thumbnail path is written as soon as thumbnailMade() reports it.
    m_editedThumbnails.insert(m_list.at(row).ThumbIndex);
    write(WatermarkListChanges::from(row));
    return row;
}

CWatermarkData WatermarkLibrary::duplicateOf(int row) const {
    if (!isRow(row)) return {};
    CWatermarkData duplicate = m_list.at(row);
    duplicate.setName(copyWatermarkName(m_list, m_list.at(row).WMName));
    duplicate.WMThumPath.clear();
    return duplicate;
}

void WatermarkLibrary::replace(int row, CWatermarkData edited) {
    if (!isRow(row)) return;
    const CWatermarkData& entry = m_list.at(row);
    edited.WMOnCheck = entry.WMOnCheck;
    // Keys of a newer version stay with the watermark through the edit.
    edited.unknownKeyLines = entry.unknownKeyLines;
    // The old file is kept when the edit carries the same thumbnail path.
    if (entry.WMThumPath != edited.WMThumPath) {
        deleteThumbnailFile(entry.WMThumPath, m_folder.imagesFolder());
    }
    const int oldKey = entry.ThumbIndex;
    // The entry's kind stands for it until the new thumbnail is made.
    m_changedThumbnailPaths.remove(oldKey);
    m_rows.remove(oldKey);
    m_list[row] = std::move(edited);
    // A new key makes thumbnails still being made for the old definition land on -1.
    m_list[row].ThumbIndex = m_nextKey++;
    if (!m_rowsStale) m_rows.insert(m_list[row].ThumbIndex, row);
    m_editedThumbnails.insert(m_list[row].ThumbIndex);
    emit entryReplaced(row, oldKey);
    write(WatermarkListChanges::ofEntries({row}));
}

bool WatermarkLibrary::remove(QList<int> rows) {
    // Sorted descending and made unique, so each removal leaves the lower rows in place: {1, 3, 3}
    // removes row 3, then row 1.
    std::sort(rows.begin(), rows.end(), std::greater<int>());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    bool tickedRemoved = false;
    bool removed = false;
    for (int row : std::as_const(rows)) {
        if (!isRow(row)) continue;
        if (m_list.at(row).WMOnCheck != 0) {
            tickedRemoved = true;
            --m_checkedCount;
        }
        deleteThumbnailFile(m_list.at(row).WMThumPath, m_folder.imagesFolder());
        emit entryAboutToBeRemoved(row);
        m_list.removeAt(row);
        // Rows have shifted, so the key map is rebuilt on next use rather than patched.
        m_rowsStale = true;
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
    m_list.swapItemsAt(a, b);
    // A swap moves just two rows, so only their two keys need new rows.
    if (!m_rowsStale) {
        m_rows.insert(m_list.at(a).ThumbIndex, a);
        m_rows.insert(m_list.at(b).ThumbIndex, b);
    }
    emit entriesChanged(a, a);
    emit entriesChanged(b, b);
    write(WatermarkListChanges::ofEntries({a, b}));
}

bool WatermarkLibrary::setTick(int row, bool ticked) {
    if (!isRow(row) || (m_list.at(row).WMOnCheck != 0) == ticked) return false;
    m_list[row].WMOnCheck = ticked ? 1 : 0;
    m_checkedCount += ticked ? 1 : -1;
    emit entriesChanged(row, row);
    write(WatermarkListChanges::ofChecks({row}));
    return true;
}

int WatermarkLibrary::setEveryTick(bool ticked) {
    QSet<int> changed;
    for (int row = 0; row < m_list.size(); ++row) {
        if ((m_list.at(row).WMOnCheck != 0) == ticked) continue;
        m_list[row].WMOnCheck = ticked ? 1 : 0;
        changed.insert(row);
    }
    if (changed.isEmpty()) return 0;
    // After the loop every row matches `ticked`, so the count is all rows or none.
    m_checkedCount = ticked ? size() : 0;
    emit entriesChanged(0, size() - 1);
    write(WatermarkListChanges::ofChecks(changed));
    return int(changed.size());
}

// --- thumbnails and writes -----------------------------------------------------------------

int WatermarkLibrary::thumbnailMade(int key, const QString& askedPath, const QString& path) {
    const int row = rowOfKey(key);
    // The thumbnail of what the user has just made or edited completes that change.
    const bool completesEdit = m_editedThumbnails.remove(key);
    if (row < 0) {
        // Made for an entry that has gone (deleted, or edited since): not wanted.
        if (path != askedPath) deleteThumbnailFile(path, m_folder.imagesFolder());
        return -1;
    }
    if (m_list.at(row).WMThumPath != path) {
        m_list[row].WMThumPath = path;
        m_changedThumbnailPaths.insert(key);
        // Only a just-made or edited entry forces a write now; other paths wait in
        // m_changedThumbnailPaths.
        if (completesEdit) write({});
    }
    return row;
}

void WatermarkLibrary::write(WatermarkListChanges changes) {
    for (const int key : std::as_const(m_changedThumbnailPaths)) {
        const int row = rowOfKey(key);
        // Keys whose entries have gone since are skipped.
        if (row >= 0) changes.entries.insert(row);
    }
    m_changedThumbnailPaths.clear();
    m_writer.post(m_list, m_settings, changes);
}

bool WatermarkLibrary::saveAll(QString* error) {
    // The whole file is written afresh: the paths waiting go with it.
    m_changedThumbnailPaths.clear();
    // Waits for earlier posted writes and then for this whole-file write.
    return m_writer.postAndWait(m_list, m_settings, WatermarkListChanges::everything(), error);
}

void WatermarkLibrary::waitForWrites() {
    // Waiting paths are posted first, so nothing queued is lost when the caller waits.
    if (!m_changedThumbnailPaths.isEmpty()) write({});
    m_writer.waitUntilWritten();
}

}  // namespace vellora
