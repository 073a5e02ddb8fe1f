/*
 * Lays out the shape kind's size, placement, opacity, rotation and background controls. A
 * SizedPlacement supplies size-or-fit above the "Effect" group and placement below it. load and
 * store copy an SShapeWM record in both directions, and m_loading keeps changed quiet while load
 * fills the controls.
 */
#include "ui/editors/shape_position_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QVBoxLayout>

#include "ui/controls/form_rows.h"
#include "ui/controls/number_spin.h"
#include "ui/controls/opacity_slider.h"
#include "ui/controls/typed_limits.h"
#include "ui/editors/sized_placement.h"

namespace vellora::ui {

ShapePositionPage::ShapePositionPage(QWidget* parent)
    : QWidget(parent),
      m_opacity(new OpacitySlider),
      m_rotation(new NumberSpin(NumberMode::UnsignedWhole)),
      m_degree(new QLabel(tr("Degree"))),
      m_background(new QCheckBox(tr("As Background"))) {
    // Rotation is whole degrees from 0 to 359.
    m_rotation->setRange(0, 359);
    auto* effectBox = new QGroupBox(tr("Effect"));
    FormRows effect(effectBox);
    effect.add(tr("Opacity:"), m_opacity);
    m_rotationLabel = effect.add(tr("Rotation:"), m_rotation, m_degree);
    effect.addWide(m_background);

    // effectBox is passed as the widget between the parts, so it sits between the size section and
    // the placement section.
    m_sized = new SizedPlacement(tr("Unit"), effectBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_sized);
    layout->addStretch();

    const auto changedIfLoaded = [this] {
        if (!m_loading) emit changed();
    };
    connect(m_sized, &SizedPlacement::changed, this, changedIfLoaded);
    connect(m_opacity, &OpacitySlider::valueChanged, this, changedIfLoaded);
    connect(m_rotation->edit(), &QLineEdit::textChanged, this, [this, changedIfLoaded] {
        // A rotation text for which holdTypedValue returns true is not reported as a change; any
        // other text is reported once loading is done.
        if (!holdTypedValue(m_rotation->edit(), limits::kTurn)) changedIfLoaded();
    });
    connect(m_background, &QCheckBox::toggled, this, changedIfLoaded);
}

void ShapePositionPage::load(const SShapeWM& r) {
    m_loading = true;
    m_sized->load(r);
    m_opacity->setValue(r.EffOpacity);
    m_rotation->edit()->setText(QString::number(r.Rotation));
    // Any nonzero AsBK counts as checked; store writes back 1 or 0.
    m_background->setChecked(r.AsBK != 0);
    m_loading = false;
}

void ShapePositionPage::store(SShapeWM& r) const {
    m_sized->store(r);
    r.EffOpacity = m_opacity->value();
    r.Rotation = m_rotation->edit()->wholeValue();
    r.AsBK = m_background->isChecked() ? 1 : 0;
}

SizeFitSection* ShapePositionPage::size() const {
    return m_sized->size();
}

PlacementSection* ShapePositionPage::placement() const {
    return m_sized->placement();
}

void ShapePositionPage::setRotationEnabled(bool enabled) {
    // The label, the spin box and the "Degree" suffix are greyed out together.
    m_rotationLabel->setEnabled(enabled);
    m_rotation->setEnabled(enabled);
    m_degree->setEnabled(enabled);
}

}  // namespace vellora::ui
