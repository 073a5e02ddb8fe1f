#pragma once

#include <QMouseEvent>

#include "ui/watermarks/watermark_item_delegate.h"

namespace vellora::ui {

// A view of the watermark list in which a double click on a tick box only ticks: it does not
// count as a double click on the row, which opens the editor.
template <typename View>
class TickBoxAwareView : public View {
  public:
    using View::View;

    // Where the tick box of the row lies in the viewport (empty for an invalid row).
    QRect tickBoxRectAt(const QModelIndex& index) const {
        auto* delegate = qobject_cast<WatermarkItemDelegate*>(this->itemDelegateForIndex(index));
        if (!index.isValid() || !delegate) return {};
        QStyleOptionViewItem option;
        this->initViewItemOption(&option);
        option.rect = this->visualRect(index);
        return delegate->tickBoxRect(option, index, this);
    }

  protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override {
        if (event->button() == Qt::LeftButton && hitsTickBox(event->position().toPoint())) {
            event->accept();
            return;
        }
        View::mouseDoubleClickEvent(event);
    }

  private:
    bool hitsTickBox(const QPoint& position) const {
        return tickBoxRectAt(this->indexAt(position)).contains(position);
    }
};

}  // namespace vellora::ui
