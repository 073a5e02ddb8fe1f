#pragma once

#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>

#include "model/data_folder.h"
#include "model/watermark_data.h"
#include "model/watermark_list_changes.h"
#include "settings/run_variables_writer.h"
#include "settings/settings.h"

namespace vellora {

class IniFile;

// The user's library of watermarks: the list, kept in "RunVar.ini" of the data folder. It is the
// only code that changes the list, and each change is one write of the file, on the writer's
// thread. Every entry it takes gets a key of its own (ThumbIndex) that stays with it when it
// moves, so that a thumbnail made on a worker finds its entry again. Views follow the signals,
// which come in the order of QAbstractItemModel's begin/end calls.
class WatermarkLibrary : public QObject {
    Q_OBJECT
  public:
    // `settings` go with every write of the whole file; they belong to the caller and outlive
    // the library.
    WatermarkLibrary(DataFolder folder, const SSetting& settings, QObject* parent = nullptr);
    // Thumbnail paths still waiting are written; the writer finishes before it goes.
    ~WatermarkLibrary() override;

    const DataFolder& folder() const { return m_folder; }
    const SSetting& settings() const { return m_settings; }
    const CWatermarkList& list() const { return m_list; }
    int size() const { return int(m_list.size()); }
    const CWatermarkData& at(int row) const { return m_list.at(row); }
    int checkedCount() const { return m_checkedCount; }
    // The row of the entry with that key, or -1 when it has gone.
    int rowOfKey(int key) const;

    // Loads the list from "RunVar.ini" once; later calls do nothing. The second form takes the
    // file as the caller has read it already (the settings come from it too).
    bool isLoaded() const { return m_loaded; }
    void load();
    void load(const IniFile& runVariables);
    // Appends the watermarks of a list file (names made unique). The first new row, or -1 with
    // *error when the file is no watermark list (nothing changes).
    int importList(const QString& path, QString* error);
    // Writes the ticked watermarks into a list file; the path written, empty when it failed.
    QString exportChecked(const QString& chosenPath) const;

    // A new entry at the end, unticked; its row. Its thumbnail is awaited (thumbnailMade).
    int add(CWatermarkData entry);
    // What a copy of the row starts from: named "Copy of ...", without the original's thumbnail.
    CWatermarkData duplicateOf(int row) const;
    // An edited entry in the place of the row's. It keeps the row's tick and the keys a newer
    // version wrote; it gets a new key, so no picture of the old definition is shown for it, and
    // the old thumbnail file goes unless the new one took its name.
    void replace(int row, CWatermarkData edited);
    // Deletes the rows and their thumbnail files (from the images folder only). True when one of
    // them was ticked.
    bool remove(QList<int> rows);
    void swap(int a, int b);
    // False when the tick was as asked already.
    bool setTick(int row, bool ticked);
    // Ticks or unticks every entry with one write; the number of entries changed.
    int setEveryTick(bool ticked);

    // A thumbnail made for the key: `path` is where it lies now, `askedPath` the path the entry
    // had. The entry's row, or -1 when it has gone (the file made for it is deleted then). The
    // path of a just created or edited entry is written at once; others with the next change.
    int thumbnailMade(int key, const QString& askedPath, const QString& path);

    // Writes the whole list and the settings into a new "RunVar.ini" once everything written
    // before is, and waits for it. False with *error when it failed; the list stays as it is.
    bool saveAll(QString* error = nullptr);
    // Writes the thumbnail paths still waiting and waits until every write is done.
    void waitForWrites();
    // Writes of "RunVar.ini" done so far.
    int writes() const { return m_writer.writes(); }

  signals:
    void entriesAboutToBeInserted(int first, int last);
    void entriesInserted();
    void entryAboutToBeRemoved(int row);
    void entryRemoved();
    // The row's entry is another one now; `oldKey` was the key of the one it replaced.
    void entryReplaced(int row, int oldKey);
    void entriesChanged(int first, int last);

  private:
    // Takes over a copy of the list that has grown at its end (a load or an import).
    void takeGrownList(CWatermarkList grown);
    // New rows from `first` on get keys of their own.
    void keyNewRows(int first);
    // Posts a write of the changes, and of the thumbnail paths made since the last write.
    void write(WatermarkListChanges changes);
    bool isRow(int row) const { return row >= 0 && row < m_list.size(); }

    const DataFolder m_folder;
    const SSetting& m_settings;
    CWatermarkList m_list;
    RunVariablesWriter m_writer;
    int m_nextKey = 0;
    // Row by key; rebuilt when rows were removed.
    mutable QHash<int, int> m_rows;
    mutable bool m_rowsStale = false;
    // Entries (by key) whose thumbnail path changed since the last write: they go with the
    // user's next change, or when the library closes. Writing them on their own would share the
    // list with the writer while thumbnails keep arriving, and each would then copy it whole.
    QSet<int> m_changedThumbnailPaths;
    // Entries (by key) just created or edited whose thumbnail is being made: its path is written
    // as soon as it arrives.
    QSet<int> m_editedThumbnails;
    bool m_loaded = false;
    int m_checkedCount = 0;  // kept with every change: the window asks on each selection
};

}  // namespace vellora
