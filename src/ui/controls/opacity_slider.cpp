/*
 * Wraps a 0..100 slider between "0%" and "100%" labels and passes its value and valueChanged
 * signal straight through, so the widget's value is the slider's value.
 */
#include "ui/controls/opacity_slider.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QSlider>

namespace vellora::ui {

OpacitySlider::OpacitySlider(QWidget* parent)
    : QWidget(parent), m_slider(new QSlider(Qt::Horizontal)) {
    m_slider->setRange(0, 100);
    m_slider->setPageStep(10);
    // Tracking makes valueChanged fire during drags, not only on release.
    m_slider->setTracking(true);
    setFocusProxy(m_slider);
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new QLabel(tr("0%")));
    layout->addWidget(m_slider, 1);
    layout->addWidget(new QLabel(tr("100%")));
    connect(m_slider, &QSlider::valueChanged, this, &OpacitySlider::valueChanged);
}

int OpacitySlider::value() const {
    return m_slider->value();
}

void OpacitySlider::setValue(int percent) {
    // QSlider clamps to its range, so 150 is kept as 100.
    m_slider->setValue(percent);
}

}  // namespace vellora::ui
