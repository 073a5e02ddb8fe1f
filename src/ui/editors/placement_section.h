#pragma once

#include <QList>
#include <QWidget>

#include "ui/controls/number_spin.h"

class QCheckBox;
class QComboBox;
class QGroupBox;

namespace vellora::ui {

class PositionGrid;

// Where a watermark sits, as its record keeps it: the grid cell, the margins as shown (percent
// or the display unit) and in points, and the unit.
struct Placement {
    int position = 3;  // -1: no cell checked
    bool percent = true;
    double top = 20, bottom = 20, left = 20, right = 20;
    int units = 0;
    double pTop = 0, pBottom = 0, pLeft = 0, pRight = 0;
};

// Lengths of a page that are shown in the display unit and follow it when it changes.
enum class LengthAxis {
    OffsetX,  // 0 .. the page width in the unit (tile gaps)
    OffsetY,  // 0 .. the page height
    Size,     // 0 .. 800 in any unit (widths and heights)
    SignedX,  // -width .. width (offsets from the grid cell)
    SignedY,
};

// The placement controls every kind shares: the position grid, "Use %" with the four margins,
// and the unit list. Margins are capped so that opposite margins never exceed the nominal page,
// their spins step by 1 inch, to the next 10 mm or points, or to the next 5 %; changing the unit
// or "Use %" converts what is shown, including the lengths a page registers.
class PlacementSection : public QWidget {
    Q_OBJECT
  public:
    // unitLabel: the unit list's label on this kind's page ("Units", "Unit", "Metric units").
    explicit PlacementSection(const QString& unitLabel, QWidget* parent = nullptr);

    // A length of the page (its spin) that is shown in the unit; set its value after load().
    void addLength(NumberSpin* spin, LengthAxis axis);

    void load(const Placement& placement);
    // What the controls hold, with the margins in points.
    Placement value() const;

    int units() const;
    // Shows a stored length in the current unit: two decimals, whole numbers in points
    // (rounded, or with the fraction dropped).
    void showLength(NumberSpin* spin, double value, bool roundToNearest = false) const;

    // True while the section rewrites what it shows (filling, or converting to another unit or
    // to percent): pages then leave the lengths it rewrites alone.
    bool isConverting() const { return m_quiet; }

    // Enables the grid (fit, stretch and tiling turn it off).
    void setGridEnabled(bool enabled);

    PositionGrid* grid() const { return m_grid; }
    QCheckBox* usePercent() const { return m_percent; }
    QComboBox* unitList() const { return m_units; }
    NumberSpin* topMargin() const { return m_top; }
    NumberSpin* bottomMargin() const { return m_bottom; }
    NumberSpin* leftMargin() const { return m_left; }
    NumberSpin* rightMargin() const { return m_right; }

  signals:
    void changed();

  private:
    struct Length {
        NumberSpin* spin;
        LengthAxis axis;
    };
    struct Margin {
        NumberSpin* spin;
        NumberSpin* opposite;
        bool vertical;
    };

    int marginLimit(const Margin& margin) const;
    void marginEdited(const Margin& margin);
    double marginStep(const Margin& margin, double shown, int direction);
    void percentToggled(bool on);
    void unitChosen(int unit);
    void applyModesAndRanges();
    void showMargin(NumberSpin* spin, double value) const;
    QList<Margin> margins() const;

    PositionGrid* m_grid;
    QCheckBox* m_percent;
    NumberSpin* m_top;
    NumberSpin* m_bottom;
    NumberSpin* m_left;
    NumberSpin* m_right;
    QComboBox* m_units;
    QList<Length> m_lengths;
    int m_shownUnit = 0;
    bool m_quiet = false;  // filling or converting: no handler writes
};

// Copying a placement to and from any kind's record (they share the field names).
template <class Record>
Placement placementOf(const Record& r) {
    Placement p;
    p.position = r.Position;
    p.percent = r.Percentage != 0;
    p.top = r.Top;
    p.bottom = r.Bottom;
    p.left = r.Left;
    p.right = r.Right;
    p.units = r.Units;
    return p;
}

template <class Record>
void storePlacement(const Placement& p, Record& r) {
    if (p.position >= 0) r.Position = p.position;
    r.Percentage = p.percent ? 1 : 0;
    r.Top = p.top;
    r.Bottom = p.bottom;
    r.Left = p.left;
    r.Right = p.right;
    r.Units = p.units;
    r.PTop = p.pTop;
    r.PBottom = p.pBottom;
    r.PLeft = p.pLeft;
    r.PRight = p.pRight;
}

}  // namespace vellora::ui
