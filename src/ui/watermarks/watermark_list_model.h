#pragma once

#include <QAbstractTableModel>
#include <QIcon>

#include "library/watermark_library.h"
#include "ui/watermarks/thumbnail_image_list.h"

namespace vellora::ui {

// The rows of the watermark list: row n always shows entry n, as "Text - Text Watermark" with
// its thumbnail and a tick box that mirrors WMOnCheck, and the kind word in the second column.
// It follows the library, which alone changes the list.
class WatermarkListModel : public QAbstractTableModel {
    Q_OBJECT
  public:
    // The entry's kind (WMType), for pictures that stand for the kind.
    static constexpr int KindRole = Qt::UserRole + 1;

    WatermarkListModel(const WatermarkLibrary& library, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // A tick box clicked by the user: reported by tickToggled, the pane decides what it means.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    // The pictures under the entries' keys (ThumbIndex). The model keeps them, so that a view
    // drawing while the pane goes away still finds them.
    ThumbnailImageList& thumbnails() { return m_thumbnails; }
    const ThumbnailImageList& thumbnails() const { return m_thumbnails; }

    // Repaints rows whose picture changed.
    void rowChanged(int row);
    void rowsChanged(int first, int last);

    // The picture standing for a kind when an entry has no thumbnail.
    static QIcon kindIcon(int kind);

  signals:
    void tickToggled(int row, bool ticked);

  private:
    const CWatermarkList& list() const { return m_library.list(); }

    const WatermarkLibrary& m_library;
    ThumbnailImageList m_thumbnails;
};

// "Text - Text Watermark": the kind word, " - " and the name.
QString watermarkItemText(const CWatermarkData& entry);

}  // namespace vellora::ui
