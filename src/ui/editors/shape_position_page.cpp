#include "ui/editors/shape_position_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/editors/form_rows.h"
#include "ui/editors/number_spin.h"
#include "ui/editors/opacity_slider.h"
#include "ui/editors/picture_size.h"
#include "ui/editors/placement_section.h"
#include "ui/editors/size_fit_section.h"
#include "ui/editors/typed_limits.h"

namespace vellora::ui {

ShapePositionPage::ShapePositionPage(QWidget* parent)
    : QWidget(parent),
      m_placement(new PlacementSection(tr("Unit"))),
      m_size(new SizeFitSection(m_placement)),
      m_opacity(new OpacitySlider),
      m_rotation(new NumberSpin(NumberMode::UnsignedWhole)),
      m_degree(new QLabel(tr("Degree"))),
      m_background(new QCheckBox(tr("As Background"))) {
    m_rotation->setRange(0, 359);
    auto* effectBox = new QGroupBox(tr("Effect"));
    FormRows effect(effectBox);
    effect.add(tr("Opacity:"), m_opacity);
    m_rotationLabel = effect.add(tr("Rotation:"), m_rotation, m_degree);
    effect.addWide(m_background);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_size);
    layout->addWidget(effectBox);
    layout->addWidget(m_placement);
    layout->addStretch();

    const auto changedIfLoaded = [this] {
        if (!m_loading) emit changed();
    };
    connect(m_size, &SizeFitSection::changed, this, changedIfLoaded);
    connect(m_placement, &PlacementSection::changed, this, changedIfLoaded);
    connect(m_opacity, &OpacitySlider::valueChanged, this, changedIfLoaded);
    connect(m_rotation->edit(), &QLineEdit::textChanged, this, [this, changedIfLoaded] {
        if (!holdTypedValue(m_rotation->edit(), 0, 360)) changedIfLoaded();
    });
    connect(m_background, &QCheckBox::toggled, this, changedIfLoaded);
}

void ShapePositionPage::load(const SShapeWM& r) {
    m_loading = true;
    m_placement->load(placementOf(r));
    m_size->load(r.Width, r.Height, r.Fit != 0, r.Stretch != 0);
    m_opacity->setValue(r.EffOpacity);
    m_rotation->edit()->setText(QString::number(r.Rotation));
    m_background->setChecked(r.AsBK != 0);
    m_loading = false;
}

void ShapePositionPage::store(SShapeWM& r) const {
    storeSizeAndPlacement(*m_size, *m_placement, r);
    r.EffOpacity = m_opacity->value();
    r.Rotation = m_rotation->edit()->wholeValue();
    r.AsBK = m_background->isChecked() ? 1 : 0;
}

void ShapePositionPage::setRotationEnabled(bool enabled) {
    m_rotationLabel->setEnabled(enabled);
    m_rotation->setEnabled(enabled);
    m_degree->setEnabled(enabled);
}

}  // namespace vellora::ui
