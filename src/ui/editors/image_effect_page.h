#pragma once

#include <QWidget>

#include "model/watermark_records.h"

class QCheckBox;
class QLabel;

namespace vellora::ui {

class ColourChooser;
class NumberSpin;
class OpacitySlider;
class TakeColourButton;

// The image kind's "Effect" page: opacity, rotation, behind the page, and a colour made
// transparent (chosen in the colour dialog or taken from the screen).
class ImageEffectPage : public QWidget {
    Q_OBJECT
  public:
    explicit ImageEffectPage(QWidget* parent = nullptr);

    void load(const SImageWM& r);
    void store(SImageWM& r) const;

    OpacitySlider* opacity() const { return m_opacity; }
    NumberSpin* rotation() const { return m_rotation; }
    QCheckBox* backgroundCheck() const { return m_background; }
    QCheckBox* transparentCheck() const { return m_transparent; }
    ColourChooser* transparentColour() const { return m_colour; }
    TakeColourButton* takeButton() const { return m_take; }

  signals:
    void changed();

  private:
    void applyEnabling();

    OpacitySlider* m_opacity;
    NumberSpin* m_rotation;
    QCheckBox* m_background;
    QCheckBox* m_transparent;
    ColourChooser* m_colour;
    TakeColourButton* m_take;
    QLabel* m_hint;
    bool m_loading = false;
};

}  // namespace vellora::ui
