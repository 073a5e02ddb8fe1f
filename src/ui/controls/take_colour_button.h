#pragma once

#include <QColor>
#include <QToolButton>

namespace vellora::ui {

// The colour shown at a point of the screen: read from Vellora's own window there when there is
// one (every desktop allows that), else from the screen where the desktop allows reading it.
// An invalid colour when neither can be read.
QColor colourOnScreen(const QPoint& globalPosition);

// The "take colour" button: pressed in, it follows the pointer with a cross cursor and reports
// the colour under it; the next click anywhere ends the picking and hands over the last colour.
// Nothing read is kept beyond that one colour.
class TakeColourButton : public QToolButton {
    Q_OBJECT
  public:
    explicit TakeColourButton(QWidget* parent = nullptr);

    bool isPicking() const { return m_picking; }

  signals:
    // The colour under the pointer while picking.
    void colourPointedAt(const QColor& colour);
    // Picking ended (by the click, or by raising the button).
    void pickingEnded();

  protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

  private:
    void setPicking(bool on);

    bool m_picking = false;
    bool m_swallowRelease = false;
};

}  // namespace vellora::ui
