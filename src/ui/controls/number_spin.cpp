/*
 * Builds NumberSpin: a NumberEdit with two auto-repeating arrow buttons stacked at its right.
 * Button clicks and the Up/Down keys, caught by an event filter on the edit, all go through
 * stepBy(). stepBy() reads the shown value and applies the step rule, or else ±1 on the whole
 * value. It clamps the result to the range and writes it back with showValue(). The buttons never
 * take focus, so stepping keeps the edit focused and does not set off its leave check.
 */
#include "ui/controls/number_spin.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace vellora::ui {

namespace {

QToolButton* arrowButton(Qt::ArrowType arrow, QWidget* parent) {
    auto* button = new QToolButton(parent);
    button->setArrowType(arrow);
    button->setAutoRepeat(true);
    // Clicking a button must not take the focus from the edit (leaving it would check it).
    button->setFocusPolicy(Qt::NoFocus);
    // The ignored vertical policy lets the two buttons split the edit's row height instead of
    // asking for their own.
    button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Ignored);
    return button;
}

}  // namespace

NumberSpin::NumberSpin(NumberMode mode, QWidget* parent)
    : QWidget(parent),
      m_edit(new NumberEdit(mode, this)),
      m_up(arrowButton(Qt::UpArrow, this)),
      m_down(arrowButton(Qt::DownArrow, this)) {
    auto* buttons = new QVBoxLayout;
    buttons->setContentsMargins(0, 0, 0, 0);
    buttons->setSpacing(0);
    buttons->addWidget(m_up);
    buttons->addWidget(m_down);
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(1);
    row->addWidget(m_edit, 1);
    row->addLayout(buttons);
    // The buttons are three quarters of the edit's preferred height wide: a 24-pixel edit gives
    // 18-pixel buttons.
    const int width = m_edit->sizeHint().height() * 3 / 4;
    m_up->setFixedWidth(width);
    m_down->setFixedWidth(width);
    // Focusing the spin, for example by Tab or a buddy label, puts the focus in the edit.
    setFocusProxy(m_edit);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    m_edit->installEventFilter(this);
    connect(m_up, &QToolButton::clicked, this, [this] { stepBy(1); });
    connect(m_down, &QToolButton::clicked, this, [this] { stepBy(-1); });
}

void NumberSpin::setRange(int minimum, int maximum) {
    m_minimum = minimum;
    // A maximum below the minimum is raised to it, so setRange(10, 5) gives 10..10 and every step
    // lands on 10.
    m_maximum = std::max(minimum, maximum);
}

void NumberSpin::stepBy(int direction) {
    // A disabled spin ignores auto-repeated clicks and arrow keys alike.
    if (!isEnabled()) return;
    const double shown = m_edit->decimalValue();
    // Without a rule, "3.7" steps up to 4, because the whole value 3 is moved. A rule is given the
    // full decimal 3.7 instead.
    double next = m_rule ? m_rule(shown, direction) : double(m_edit->wholeValue() + direction);
    // The range is read after the rule has run, so a rule that sets the range is obeyed in the
    // same step. std::clamp needs minimum <= maximum, which setRange() keeps.
    next = std::clamp(next, double(m_minimum), double(m_maximum));
    m_edit->showValue(next);
    emit stepped();
}

void NumberSpin::setFieldName(const QString& name) {
    m_edit->setAccessibleName(name);
    m_up->setAccessibleName(tr("Increase %1").arg(name));
    m_down->setAccessibleName(tr("Decrease %1").arg(name));
}

bool NumberSpin::eventFilter(QObject* watched, QEvent* event) {
    // Up and Down are consumed here and never reach the line edit. Every other event goes on as
    // usual.
    if (watched == m_edit && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Up || key == Qt::Key_Down) {
            stepBy(key == Qt::Key_Up ? 1 : -1);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

}  // namespace vellora::ui
