#pragma once

#include <QSize>
#include <QWidget>

#include "ui/controls/display_units.h"
#include "ui/editors/placement_section.h"
#include "ui/editors/size_fit_section.h"

namespace vellora::ui {

// Size or fit above placement: the "General" page of the image kind, and the core of the PDF
// and shape kinds' pages (which may put their own controls between the two).
class SizedPlacement : public QWidget {
    Q_OBJECT
  public:
    explicit SizedPlacement(const QString& unitLabel, QWidget* between = nullptr,
                            QWidget* parent = nullptr);

    SizeFitSection* size() const { return m_size; }
    PlacementSection* placement() const { return m_placement; }

    // Shows a picture's size in pixels as a width and height in the unit: 72 pixels to the
    // inch, 3 to the millimetre, a pixel to the point.
    void showPixelSize(const QSize& pixels);

    template <class Record>
    void load(const Record& r);
    // Size, fit and placement into the record, with the lengths in points.
    template <class Record>
    void store(Record& r) const;

  signals:
    void changed();

  private:
    PlacementSection* m_placement;
    SizeFitSection* m_size;
    bool m_loading = false;
};

template <class Record>
void SizedPlacement::load(const Record& r) {
    m_loading = true;
    m_placement->load(placementOf(r));
    m_size->load(r.Width, r.Height, r.Fit != 0, r.Stretch != 0);
    m_loading = false;
}

template <class Record>
void SizedPlacement::store(Record& r) const {
    const Placement p = m_placement->value();
    storePlacement(p, r);
    r.Width = m_size->width();
    r.Height = m_size->height();
    r.Fit = m_size->fit() ? 1 : 0;
    r.Stretch = m_size->stretch() ? 1 : 0;
    r.PWidth = lengthPoints(r.Width, p.units);
    r.PHeight = lengthPoints(r.Height, p.units);
}

}  // namespace vellora::ui
