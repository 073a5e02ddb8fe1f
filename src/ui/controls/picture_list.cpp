/*
 * Builds a picture-only combo box whose entries carry their names as accessible text and tool tip
 * instead of a visible label.
 */
#include "ui/controls/picture_list.h"

namespace vellora::ui {

PictureList::PictureList(const QSize& pictureSize, QWidget* parent) : QComboBox(parent) {
    setIconSize(pictureSize);
    setSizeAdjustPolicy(QComboBox::AdjustToContents);
}

void PictureList::addPicture(const QIcon& picture, const QString& name) {
    addItem(picture, QString());
    // count() - 1 is the entry addItem() has just appended.
    setItemData(count() - 1, name, Qt::AccessibleTextRole);
    setItemData(count() - 1, name, Qt::ToolTipRole);
}

}  // namespace vellora::ui
