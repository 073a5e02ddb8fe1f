/*
 * Declares the date/time Border page, which loads and stores the border and fill fields of an
 * SDateTimeWM, exposes each of its controls and signals changed on user edits.
 */
#pragma once

#include <QWidget>

#include "model/watermark_records.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace vellora::ui {

class ColourChooser;

// The date/time kind's "Border" page: a frame round the text and a fill behind it.
class DateTimeBorderPage : public QWidget {
    Q_OBJECT
  public:
    explicit DateTimeBorderPage(QWidget* parent = nullptr);

    void load(const SDateTimeWM& r);
    void store(SDateTimeWM& r) const;

    QGroupBox* border() const { return m_border; }
    ColourChooser* borderColour() const { return m_borderColour; }
    QCheckBox* fillCheck() const { return m_fill; }
    ColourChooser* fillColour() const { return m_fillColour; }
    QComboBox* thickness() const { return m_thickness; }
    QComboBox* style() const { return m_style; }

  signals:
    void changed();

  private:
    // Enables the fill colour picker only while the fill box is checked.
    void applyEnabling();

    QGroupBox* m_border;
    ColourChooser* m_borderColour;
    QCheckBox* m_fill;
    ColourChooser* m_fillColour;
    QComboBox* m_thickness;
    QComboBox* m_style;
    // True only while load runs; while it is set, changed is not emitted.
    bool m_loading = false;
};

}  // namespace vellora::ui
