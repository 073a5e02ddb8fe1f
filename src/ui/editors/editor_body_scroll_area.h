#pragma once

#include <QScrollArea>

namespace vellora::ui {

// Holds an editor's body: it asks for all the room its content wants, so that the editor opens
// at its natural size where the screen has that room, and scrolls the content, never squeezing
// it, where the screen is smaller (a small display, or a large scale factor).
class EditorBodyScrollArea : public QScrollArea {
    Q_OBJECT
  public:
    explicit EditorBodyScrollArea(QWidget* content, QWidget* parent = nullptr);

    QSize sizeHint() const override;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace vellora::ui
