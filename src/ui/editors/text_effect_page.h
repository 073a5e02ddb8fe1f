/*
 * Declares the Effect page widget. It edits an STextWM record's opacity, rotation and shadow
 * through load and store, and it reports user edits through changed.
 */
#pragma once

#include <QWidget>

#include "model/watermark_records.h"

class QCheckBox;
class QGroupBox;

namespace vellora::ui {

class ColourChooser;
class NumberEdit;
class NumberSpin;
class OpacitySlider;

// The text kind's "Effect" page: opacity, rotation and the shadow.
class TextEffectPage : public QWidget {
    Q_OBJECT
  public:
    explicit TextEffectPage(QWidget* parent = nullptr);

    void load(const STextWM& r);
    void store(STextWM& r) const;

    // Accessors expose the child controls so callers can reach them directly.
    OpacitySlider* opacity() const { return m_opacity; }
    NumberSpin* rotation() const { return m_rotation; }
    QGroupBox* shadow() const { return m_shadow; }
    OpacitySlider* shadowOpacity() const { return m_shadowOpacity; }
    NumberSpin* shadowAngle() const { return m_angle; }
    NumberEdit* shadowDistance() const { return m_distance; }
    ColourChooser* shadowColour() const { return m_shadowColour; }

  signals:
    // Emitted for user edits only, never for the values load puts in.
    void changed();

  private:
    OpacitySlider* m_opacity;
    NumberSpin* m_rotation;
    QGroupBox* m_shadow;
    OpacitySlider* m_shadowOpacity;
    NumberSpin* m_angle;
    NumberEdit* m_distance;
    ColourChooser* m_shadowColour;
    // True only while load runs; it keeps changed from firing.
    bool m_loading = false;
};

}  // namespace vellora::ui
