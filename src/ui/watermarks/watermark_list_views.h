#pragma once

#include <QList>
#include <QRect>
#include <QStackedWidget>

#include "ui/watermarks/watermark_item_delegate.h"

class QAbstractItemModel;
class QAbstractItemView;
class QListView;
class QModelIndex;
class QTreeView;

namespace vellora::ui {

// The watermark pane's two views of one model, one shown at a time: thumbnails 90 x 127 on a
// grid of 120 x 177 (shown first), and a list with the columns "Watermark Name" (300 pixels) and
// "Style" (100). Both select whole rows, several at a time, and share one selection; a double
// click on a tick box only ticks.
class WatermarkListViews : public QStackedWidget {
    Q_OBJECT
  public:
    // The thumbnail view paints each row's picture from `source`.
    WatermarkListViews(QAbstractItemModel* model, WatermarkItemDelegate::ThumbnailSource source,
                       QWidget* parent = nullptr);

    QListView* thumbnailView() const { return m_thumbnailView; }
    QTreeView* listView() const { return m_listView; }
    bool isThumbnailStyle() const { return m_thumbnailStyle; }
    void setThumbnailStyle(bool thumbnails);
    QAbstractItemView* currentView() const;
    // Where the row's tick box lies in the current view's viewport.
    QRect tickBoxRect(int row) const;

    // Selected rows, in ascending order; the first of them, or -1.
    QList<int> selectedRows() const;
    int firstSelectedRow() const;
    // Selects the row alone, makes it current and scrolls it into view.
    void selectOnly(int row);
    // Adds the row to the selection (and makes it current) or takes it out.
    void setRowSelected(int row, bool selected);
    void clearSelection();

  private:
    QListView* m_thumbnailView;
    QTreeView* m_listView;
    bool m_thumbnailStyle = true;
};

}  // namespace vellora::ui
