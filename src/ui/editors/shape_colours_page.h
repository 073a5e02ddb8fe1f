#pragma once

#include <QWidget>

#include "model/watermark_records.h"

class QLabel;

namespace vellora::ui {

class ColourChooser;
class NumberEdit;
class NumberSpin;
class PictureList;

// The shape kind's "Color and Lines" page: fill, line and corner radius. The line style and the
// weight follow each other.
class ShapeColoursPage : public QWidget {
    Q_OBJECT
  public:
    explicit ShapeColoursPage(QWidget* parent = nullptr);

    void load(const SShapeWM& r);
    void store(SShapeWM& r) const;

    // Fill only for closed shapes, the corner radius only for rectangles.
    void setFillEnabled(bool enabled);
    void setRadiusEnabled(bool enabled);

    ColourChooser* fillColour() const { return m_fillColour; }
    PictureList* fillMode() const { return m_fillMode; }
    ColourChooser* lineColour() const { return m_lineColour; }
    PictureList* lineStyle() const { return m_style; }
    PictureList* dashes() const { return m_dashes; }
    NumberSpin* weight() const { return m_weight; }
    NumberEdit* radius() const { return m_radius; }

  signals:
    void changed();

  private:
    void styleChosen(int style);
    void weightChanged();

    ColourChooser* m_fillColour;
    PictureList* m_fillMode;
    ColourChooser* m_lineColour;
    PictureList* m_style;
    PictureList* m_dashes;
    NumberSpin* m_weight;
    NumberEdit* m_radius;
    QLabel* m_fillColourLabel;
    QLabel* m_fillModeLabel;
    QLabel* m_radiusLabel;
    bool m_loading = false;
};

}  // namespace vellora::ui
