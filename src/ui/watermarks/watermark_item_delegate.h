#pragma once

#include <QStyledItemDelegate>

namespace vellora::ui {

// Draws a watermark row. In the "Thumbnail" view: the 90 x 127 thumbnail in a frame, under it the
// tick box and the row's text, as the list of pictures is read. In the "List" view the row shows
// the small picture of its kind instead of its thumbnail, which would make every row as high as
// a page.
class WatermarkItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    enum class Style { Thumbnails, List };

    WatermarkItemDelegate(Style style, QObject* parent);

    // Where the row's tick box lies, given the view's options for the row.
    QRect tickBoxRect(const QStyleOptionViewItem& viewOption, const QModelIndex& index,
                      const QWidget* view) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

  private:
    struct ThumbnailLayout {
        QRect picture;
        QRect tickBox;
        QRect text;
    };
    ThumbnailLayout thumbnailLayout(const QStyleOptionViewItem& option, const QWidget* view) const;
    void paintThumbnail(QPainter* painter, const QStyleOptionViewItem& option,
                        const QModelIndex& index) const;

    Style style_;
};

}  // namespace vellora::ui
