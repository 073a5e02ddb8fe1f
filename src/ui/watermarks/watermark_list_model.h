#pragma once

#include <QAbstractTableModel>
#include <QHash>
#include <QIcon>

#include "model/watermark_data.h"
#include "ui/watermarks/thumbnail_image_list.h"

namespace vellora::ui {

// The rows of the watermark list: row n always shows entry n, as "Text - Text Watermark" with
// its thumbnail and a tick box that mirrors WMOnCheck, and the kind word in the second column.
// The list belongs to the window; the pane changes it through this model.
class WatermarkListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The entry's kind (WMType), for pictures that stand for the kind.
    static constexpr int KindRole = Qt::UserRole + 1;

    WatermarkListModel(CWatermarkList& list, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A tick box clicked by the user: reported by tickToggled, the pane decides what it means.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    CWatermarkList& list() { return list_; }
    // The pictures under the entries' keys (ThumbIndex): every entry the model takes gets a key
    // of its own, which stays with it when it moves. The model keeps them, so that a view
    // drawing while the pane goes away still finds them.
    ThumbnailImageList& thumbnails() { return thumbnails_; }
    const ThumbnailImageList& thumbnails() const { return thumbnails_; }
    // The row of the entry with that key, or -1 when it has gone.
    int rowOfKey(int key) const;

    void reset();
    void rowChanged(int row);
    void rowsChanged(int first, int last);
    // Takes over a copy of the list that has grown at its end (a load or an import).
    void takeGrownList(CWatermarkList grown);
    void appendEntry(CWatermarkData entry);
    // An edited entry in the place of the row's: it has a new key, so no picture of the old
    // definition is shown for it.
    void replaceEntry(int row, CWatermarkData entry);
    void removeEntries(QList<int> rows);
    void swapEntries(int a, int b);

    // The picture standing for a kind when an entry has no thumbnail.
    static QIcon kindIcon(int kind);

  signals:
    void tickToggled(int row, bool ticked);

  private:
    // New rows from `first` on get keys of their own.
    void keyNewRows(int first);

    CWatermarkList& list_;
    ThumbnailImageList thumbnails_;
    // Row by key; rebuilt when rows were removed.
    mutable QHash<int, int> rows_;
    mutable bool rowsStale_ = false;
};

// "Text - Text Watermark": the kind word, " - " and the name.
QString watermarkItemText(const CWatermarkData& entry);

}  // namespace vellora::ui
