/*
 * Stacks a SizeFitSection above a PlacementSection, with an optional widget between them, and
 * forwards both sections' changed signals except during load. The size section is built around the
 * placement section, so its lengths follow the chosen unit.
 */
#include "ui/editors/sized_placement.h"

#include <QVBoxLayout>

#include "ui/controls/number_spin.h"

namespace vellora::ui {

namespace {

// For 144 pixels: 48 in millimetres, 144 in points, and 2 in the default branch, which covers
// every other unit.
double pixelsInUnit(int pixels, int unit) {
    switch (unit) {
        case kMillimeters:
            return pixels / 3.0;
        case kPoints:
            return pixels;
        default:
            return pixels / 72.0;
    }
}

}  // namespace

SizedPlacement::SizedPlacement(const QString& unitLabel, QWidget* between, QWidget* parent)
    : QWidget(parent),
      m_placement(new PlacementSection(unitLabel)),
      m_size(new SizeFitSection(m_placement)) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_size);
    // A null between adds nothing, leaving size directly above placement.
    if (between) layout->addWidget(between);
    layout->addWidget(m_placement);
    const auto changedIfLoaded = [this] {
        if (!m_loading) emit changed();
    };
    connect(m_size, &SizeFitSection::changed, this, changedIfLoaded);
    connect(m_placement, &PlacementSection::changed, this, changedIfLoaded);
}

void SizedPlacement::showPixelSize(const QSize& pixels) {
    const int unit = m_placement->units();
    m_size->widthSpin()->edit()->showValue(pixelsInUnit(pixels.width(), unit));
    m_size->heightSpin()->edit()->showValue(pixelsInUnit(pixels.height(), unit));
}

}  // namespace vellora::ui
