#pragma once

#include <QLabel>

namespace vellora::ui {

// One pane of the main window's status bar. A pane of short texts (counts) is never narrower
// than its text, so the window's size never cuts it; a pane of names takes the room left over
// and, when a name is longer than that, shows its start; its tooltip holds the whole name.
class StatusPane : public QLabel {
    Q_OBJECT
  public:
    enum class Fit { ToText, ToRoomLeft };

    StatusPane(int width, Fit fit, QWidget* parent = nullptr);

    void showText(const QString& text);

  private:
    int m_width;
    Fit m_fit;
};

}  // namespace vellora::ui
