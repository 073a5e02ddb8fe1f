#pragma once

#include <QComboBox>

namespace vellora::ui {

// A drop-down list that shows pictures only; each entry still has a name for screen readers.
class PictureList : public QComboBox {
    Q_OBJECT
  public:
    explicit PictureList(const QSize& pictureSize, QWidget* parent = nullptr);

    void addPicture(const QIcon& picture, const QString& name);
};

}  // namespace vellora::ui
