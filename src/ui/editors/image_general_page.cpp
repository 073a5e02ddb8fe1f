/*
 * Lays out the image kind's General page, a size-or-fit section above a placement section. It
 * relays their changes as one changed(), muted while load fills them. Storing, and showing a
 * picture's pixel size, go through helpers that take both sections, so the size follows the
 * placement's units.
 */
#include "ui/editors/image_general_page.h"

#include <QVBoxLayout>

#include "ui/editors/display_units.h"
#include "ui/editors/number_spin.h"
#include "ui/editors/picture_size.h"
#include "ui/editors/placement_section.h"
#include "ui/editors/size_fit_section.h"

namespace vellora::ui {

ImageGeneralPage::ImageGeneralPage(QWidget* parent)
    : QWidget(parent),
      m_placement(new PlacementSection(tr("Metric units"))),
      m_size(new SizeFitSection(m_placement)) {
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_size);
    layout->addWidget(m_placement);
    layout->addStretch();
    const auto changedIfLoaded = [this] {
        if (!m_loading) emit changed();
    };
    connect(m_size, &SizeFitSection::changed, this, changedIfLoaded);
    connect(m_placement, &PlacementSection::changed, this, changedIfLoaded);
}

void ImageGeneralPage::load(const SImageWM& r) {
    m_loading = true;
    m_placement->load(placementOf(r));
    m_size->load(r.Width, r.Height, r.Fit != 0, r.Stretch != 0);
    m_loading = false;
}

void ImageGeneralPage::store(SImageWM& r) const {
    storeSizeAndPlacement(*m_size, *m_placement, r);
}

void ImageGeneralPage::showPictureSize(const QSize& pixels) {
    showPixelSize(*m_size, m_placement->units(), pixels);
}

void ImageGeneralPage::clearSize() {
    m_size->clearSize();
}

}  // namespace vellora::ui
