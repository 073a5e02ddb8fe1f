/*
 * Declares the date/time General page, which loads and stores the name, format, offset, font and
 * placement fields of an SDateTimeWM, exposes each control through an accessor, and signals
 * changed when the user edits.
 */
#pragma once

#include <QWidget>

#include "model/watermark_records.h"

class QComboBox;
class QLineEdit;

namespace vellora::ui {

class ColourChooser;
class FontList;
class NumberSpin;
class PlacementSection;

// The date/time kind's "General" page: name, format, offset from the grid cell, font and
// placement.
class DateTimeGeneralPage : public QWidget {
    Q_OBJECT
  public:
    explicit DateTimeGeneralPage(QWidget* parent = nullptr);

    void load(const SDateTimeWM& r);
    void store(SDateTimeWM& r) const;

    QLineEdit* nameEdit() const { return m_name; }
    QComboBox* formatList() const { return m_format; }
    NumberSpin* xSpin() const { return m_x; }
    NumberSpin* ySpin() const { return m_y; }
    FontList* fontList() const { return m_font; }
    NumberSpin* sizeSpin() const { return m_size; }
    ColourChooser* colour() const { return m_colour; }
    PlacementSection* placement() const { return m_placement; }

  signals:
    void changed();

  private:
    // Caps X (horizontal) or Y at the current unit's maximum, or reports the edit as a change.
    void offsetEdited(NumberSpin* spin, bool horizontal);

    QLineEdit* m_name;
    QComboBox* m_format;
    NumberSpin* m_x;
    NumberSpin* m_y;
    FontList* m_font;
    NumberSpin* m_size;
    ColourChooser* m_colour;
    PlacementSection* m_placement;
    // True only while load runs, so that the controls' signals emit no changed.
    bool m_loading = false;
};

}  // namespace vellora::ui
