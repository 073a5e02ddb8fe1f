#pragma once

#include <QWidget>

class QCheckBox;
class QLabel;

namespace vellora::ui {

class NumberSpin;
class PlacementSection;

// Width and height in the display unit, or "Fit to margins" / "Stretch to margins" (one at a
// time; either turns the size and the position grid off). Shared by the image, PDF and shape
// kinds; the lengths follow the placement section's unit.
class SizeFitSection : public QWidget {
    Q_OBJECT
  public:
    explicit SizeFitSection(PlacementSection* placement, QWidget* parent = nullptr);

    // Fills the controls; call after the placement section is loaded (the unit decides the form).
    void load(double width, double height, bool fit, bool stretch);

    double width() const;
    double height() const;
    bool fit() const;
    bool stretch() const;

    NumberSpin* widthSpin() const { return m_width; }
    NumberSpin* heightSpin() const { return m_height; }
    QCheckBox* fitCheck() const { return m_fit; }
    QCheckBox* stretchCheck() const { return m_stretch; }

    // Clears both width and height (a picture that could not be read has no size).
    void clearSize();

  signals:
    void changed();

  private:
    void applyEnabling();

    PlacementSection* m_placement;
    NumberSpin* m_width;
    NumberSpin* m_height;
    QLabel* m_widthLabel;
    QLabel* m_heightLabel;
    QCheckBox* m_fit;
    QCheckBox* m_stretch;
};

}  // namespace vellora::ui
