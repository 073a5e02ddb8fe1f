#pragma once

#include <QWidget>

#include <functional>

#include "ui/controls/number_edit.h"

class QToolButton;

namespace vellora::ui {

// A number edit with up and down buttons beside it (and the arrow keys in the edit). The buttons
// move the value within their range; what is typed is the page's to correct, so typing is not
// held to the range.
class NumberSpin : public QWidget {
    Q_OBJECT
  public:
    explicit NumberSpin(NumberMode mode = NumberMode::UnsignedWhole, QWidget* parent = nullptr);

    NumberEdit* edit() const { return m_edit; }
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

    void setRange(int minimum, int maximum);
    int minimum() const { return m_minimum; }
    int maximum() const { return m_maximum; }

    // The value a click moves to from the shown value in a direction (+1 or -1), before it is
    // held to the range. The rule may set the range first. Without a rule the whole-number value
    // of the edit moves by 1.
    using StepRule = std::function<double(double shown, int direction)>;
    void setStepRule(StepRule rule) { m_rule = std::move(rule); }

    void stepBy(int direction);

    // The buttons and the edit take their accessible names from the field's label.
    void setFieldName(const QString& name);

  signals:
    // A button or arrow key has moved the value (the edit's text has changed already).
    void stepped();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    NumberEdit* m_edit;
    QToolButton* m_up;
    QToolButton* m_down;
    int m_minimum = 0;
    int m_maximum = 100;
    StepRule m_rule;
};

}  // namespace vellora::ui
