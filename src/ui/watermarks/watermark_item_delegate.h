#pragma once

#include <QStyledItemDelegate>

#include <functional>

namespace vellora::ui {

// Draws a watermark row. In the "Thumbnail" view: the 90 x 127 thumbnail in a frame, under it the
// tick box and the row's text, as the list of pictures is read. In the "List" view the row shows
// the small picture of its kind instead of its thumbnail, which would make every row as high as
// a page.
class WatermarkItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    enum class Style { Thumbnails, List };

    // The thumbnail of a row about to be painted (null while there is none yet).
    using ThumbnailSource = std::function<QPixmap(const QModelIndex& index)>;

    WatermarkItemDelegate(Style style, QObject* parent);
    // Where the "Thumbnail" view gets its pictures: asked only for the rows it paints, so that
    // a picture is wanted only for a row on screen. Without one, the row's decoration is shown.
    void setThumbnailSource(ThumbnailSource source) { m_thumbnailSource = std::move(source); }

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

    Style m_style;
    ThumbnailSource m_thumbnailSource;
};

}  // namespace vellora::ui
