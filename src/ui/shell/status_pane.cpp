#include "ui/shell/status_pane.h"

namespace vellora::ui {

StatusPane::StatusPane(int width, Fit fit, QWidget* parent)
    : QLabel(parent), m_width(width), m_fit(fit) {
    setTextFormat(Qt::PlainText);
    if (m_fit == Fit::ToText) {
        setMinimumWidth(m_width);
    } else {
        // Its preferred width while there is room; a long name never widens the window.
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        setMinimumWidth(m_width / 4);
    }
}

void StatusPane::showText(const QString& text) {
    setText(text);
    if (m_fit == Fit::ToText) {
        // Counts only ever grow by a digit now and then: the pane keeps the widest it needed.
        setMinimumWidth(qMax(minimumWidth(), qMax(m_width, sizeHint().width())));
    } else {
        setToolTip(text);  // the whole name, wherever the pane cuts it
    }
}

}  // namespace vellora::ui
