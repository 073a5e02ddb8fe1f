#pragma once

#include <QWidget>

class QSlider;

namespace vellora::ui {

// An opacity in percent on a slider from "0%" to "100%".
class OpacitySlider : public QWidget {
    Q_OBJECT
  public:
    explicit OpacitySlider(QWidget* parent = nullptr);

    QSlider* slider() const { return m_slider; }
    int value() const;
    void setValue(int percent);

  signals:
    // While dragging, on page steps and on every key or wheel step.
    void valueChanged(int percent);

  private:
    QSlider* m_slider;
};

}  // namespace vellora::ui
