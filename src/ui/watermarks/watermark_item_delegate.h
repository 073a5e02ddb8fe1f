#pragma once

#include <QStyledItemDelegate>

namespace vellora::ui {

// Draws a watermark row. In the "List" view the row shows the small picture of its kind instead
// of its thumbnail, which would make every row as high as a page.
class WatermarkItemDelegate : public QStyledItemDelegate {
    Q_OBJECT
  public:
    WatermarkItemDelegate(bool kindPictures, QObject* parent);

    // Where the row's tick box lies, given the view's options for the row.
    QRect tickBoxRect(const QStyleOptionViewItem& viewOption, const QModelIndex& index,
                      const QWidget* view) const;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

  private:
    bool kindPictures_;
};

}  // namespace vellora::ui
