#include "ui/editors/editor_body_scroll_area.h"

#include <QCoreApplication>
#include <QEvent>
#include <QScrollBar>

namespace vellora::ui {

EditorBodyScrollArea::EditorBodyScrollArea(QWidget* content, QWidget* parent)
    : QScrollArea(parent) {
    setFrameShape(QFrame::NoFrame);
    // A click on a control that takes no focus (the text editor's Macro...) would otherwise
    // give the focus to the area, and take it, with its selection, from the edit in use. Tab
    // still scrolls the control it reaches into view.
    setFocusPolicy(Qt::NoFocus);
    setWidgetResizable(true);
    setWidget(content);
    content->installEventFilter(this);
    horizontalScrollBar()->setAccessibleName(tr("Scroll the editor sideways"));
    verticalScrollBar()->setAccessibleName(tr("Scroll the editor up and down"));
}

bool EditorBodyScrollArea::eventFilter(QObject* watched, QEvent* event) {
    // The content's layout changed (a page added, a minimum set): the editor's layout asks for
    // the new hint, and the content is fitted to the room again.
    if (watched == widget() && event->type() == QEvent::LayoutRequest) {
        updateGeometry();
        QCoreApplication::postEvent(this, new QEvent(QEvent::LayoutRequest));
    }
    return QScrollArea::eventFilter(watched, event);
}

QSize EditorBodyScrollArea::sizeHint() const {
    // QScrollArea's own hint stops at 36 x 24 lines of text, less than an editor needs.
    const int frame = 2 * frameWidth();
    return widget()->sizeHint() + QSize(frame, frame);
}

}  // namespace vellora::ui
