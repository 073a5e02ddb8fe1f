/*
 * A vertical splitter whose handles follow a drag only while the pointer, in splitter coordinates,
 * lies between bandTop and bandBottom. createHandle gives every handle that check, and children
 * cannot be collapsed to nothing.
 */
#include "ui/shell/banded_splitter.h"

#include <QMouseEvent>
#include <QSplitterHandle>

namespace vellora::ui {

namespace {

class BandedHandle : public QSplitterHandle {
  public:
    // The handle's orientation matches the vertical splitter that owns it.
    BandedHandle(BandedSplitter* parent) : QSplitterHandle(Qt::Vertical, parent), m_owner(parent) {}

  protected:
    void mouseMoveEvent(QMouseEvent* event) override {
        // The pointer is mapped into the splitter's coordinates, where the band is given; with a
        // band of 100 to 400, a move at y 450 is ignored and the handle stays put.
        const int y = mapTo(m_owner, event->position().toPoint()).y();
        if (y < m_owner->bandTop() || y > m_owner->bandBottom()) {
            event->ignore();
            return;
        }
        QSplitterHandle::mouseMoveEvent(event);
    }

  private:
    BandedSplitter* m_owner;
};

}  // namespace

BandedSplitter::BandedSplitter(int bandTop, int bandBottom, QWidget* parent)
    : QSplitter(Qt::Vertical, parent), m_bandTop(bandTop), m_bandBottom(bandBottom) {
    // No pane can be dragged down to zero height.
    setChildrenCollapsible(false);
}

// QSplitter calls this for each handle it makes, so every handle has the band check.
QSplitterHandle* BandedSplitter::createHandle() {
    return new BandedHandle(this);
}

}  // namespace vellora::ui
