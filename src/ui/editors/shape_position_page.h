#pragma once

#include <QWidget>

#include "model/watermark_records.h"

class QCheckBox;
class QLabel;

namespace vellora::ui {

class NumberSpin;
class OpacitySlider;
class PlacementSection;
class SizeFitSection;
class SizedPlacement;

// The shape kind's "Position and Effect" page: size or fit, opacity, rotation (lines only),
// behind the page, and placement.
class ShapePositionPage : public QWidget {
    Q_OBJECT
  public:
    explicit ShapePositionPage(QWidget* parent = nullptr);

    void load(const SShapeWM& r);
    void store(SShapeWM& r) const;

    // Only lines turn.
    void setRotationEnabled(bool enabled);

    SizeFitSection* size() const;
    OpacitySlider* opacity() const { return m_opacity; }
    NumberSpin* rotation() const { return m_rotation; }
    QCheckBox* backgroundCheck() const { return m_background; }
    PlacementSection* placement() const;

  signals:
    void changed();

  private:
    OpacitySlider* m_opacity;
    NumberSpin* m_rotation;
    QLabel* m_rotationLabel;
    QLabel* m_degree;
    QCheckBox* m_background;
    SizedPlacement* m_sized;
    bool m_loading = false;
};

}  // namespace vellora::ui
