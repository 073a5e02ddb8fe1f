#pragma once

#include <QSize>

#include "ui/editors/display_units.h"
#include "ui/editors/placement_section.h"
#include "ui/editors/size_fit_section.h"

namespace vellora::ui {

// Shows a picture's size in pixels as a width and height in the unit: 72 pixels to the inch, 3 to
// the millimetre, a pixel to the point.
void showPixelSize(SizeFitSection& size, int unit, const QSize& pixels);

// The size, fit and placement of the image, PDF and shape kinds into their record, with the
// lengths in points.
template <class Record>
void storeSizeAndPlacement(const SizeFitSection& size, const PlacementSection& placement,
                           Record& r) {
    const Placement p = placement.value();
    storePlacement(p, r);
    r.Width = size.width();
    r.Height = size.height();
    r.Fit = size.fit() ? 1 : 0;
    r.Stretch = size.stretch() ? 1 : 0;
    r.PWidth = lengthPoints(r.Width, p.units);
    r.PHeight = lengthPoints(r.Height, p.units);
}

}  // namespace vellora::ui
