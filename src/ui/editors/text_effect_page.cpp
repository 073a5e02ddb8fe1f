/*
 * Builds the Effect page's controls: an "Effect" box with opacity and rotation, and a checkable
 * shadow box with its opacity, angle, distance and colour. It copies their values to and from an
 * STextWM record. load fills the controls with m_loading raised, so the handlers wired in the
 * constructor stay silent. Between a load and a store, each user edit emits changed. The rotation
 * and angle edits first go through holdTypedValue with their limits, and they report a change only
 * when it returns false.
 */
#include "ui/editors/text_effect_page.h"

#include <QGroupBox>
#include <QLabel>
#include <QSlider>
#include <QVBoxLayout>

#include "ui/controls/colour_swatch.h"
#include "ui/controls/form_rows.h"
#include "ui/controls/number_spin.h"
#include "ui/controls/opacity_slider.h"
#include "ui/controls/typed_limits.h"

namespace vellora::ui {

TextEffectPage::TextEffectPage(QWidget* parent)
    : QWidget(parent),
      m_opacity(new OpacitySlider),
      m_rotation(new NumberSpin(NumberMode::SignedWhole)),
      m_shadow(new QGroupBox(tr("Use shadow"))),
      m_shadowOpacity(new OpacitySlider),
      m_angle(new NumberSpin(NumberMode::UnsignedWhole)),
      m_distance(new NumberEdit(NumberMode::UnsignedDecimal)),
      m_shadowColour(new ColourChooser) {
    // These are the spins' own ranges; typed text is checked separately against
    // limits::kTextRotation and limits::kTurn in the handlers below.
    m_rotation->setRange(-359, 359);
    m_angle->setRange(0, 360);
    // Being checkable makes the box's own tick the shadow switch: store writes Shadow from
    // isChecked, and toggled counts as an edit.
    m_shadow->setCheckable(true);

    auto* effectBox = new QGroupBox(tr("Effect"));
    FormRows effect(effectBox);
    effect.add(tr("Opacity:"), m_opacity);
    effect.add(tr("Rotation:"), m_rotation, new QLabel(tr("Degree")));

    FormRows shadow(m_shadow);
    shadow.add(tr("Opacity:"), m_shadowOpacity);
    shadow.add(tr("Angle:"), m_angle, new QLabel(tr("(0-360)")));
    shadow.add(tr("Distance:"), m_distance);
    shadow.add(tr("Color:"), m_shadowColour);
    // The two opacity sliders share a label text; name the shadow's apart.
    m_shadowOpacity->slider()->setAccessibleName(tr("Shadow opacity:"));
    m_shadowColour->setFieldName(tr("Shadow color:"));

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(effectBox);
    layout->addWidget(m_shadow);
    layout->addStretch();

    // Shared by every handler: while load runs, m_loading is set and the signals fired by its
    // setters end here, so filling the page never reports an edit.
    const auto changedIfLoaded = [this] {
        if (!m_loading) emit changed();
    };
    connect(m_opacity, &OpacitySlider::valueChanged, this, changedIfLoaded);
    connect(m_shadowOpacity, &OpacitySlider::valueChanged, this, changedIfLoaded);
    connect(m_shadow, &QGroupBox::toggled, this, changedIfLoaded);
    // When holdTypedValue returns true for the rotation text, no change is reported for that
    // keystroke; otherwise the edit counts.
    connect(m_rotation->edit(), &QLineEdit::textChanged, this, [this, changedIfLoaded] {
        if (!holdTypedValue(m_rotation->edit(), limits::kTextRotation)) changedIfLoaded();
    });
    connect(m_angle->edit(), &QLineEdit::textChanged, this, [this, changedIfLoaded] {
        if (!holdTypedValue(m_angle->edit(), limits::kTurn)) changedIfLoaded();
    });
    connect(m_distance, &QLineEdit::textChanged, this, changedIfLoaded);
    connect(m_shadowColour, &ColourChooser::colourChosen, this, changedIfLoaded);
}

void TextEffectPage::load(const STextWM& r) {
    // Raised around every setter, because each one fires a signal wired to changedIfLoaded.
    m_loading = true;
    m_opacity->setValue(r.EffectOp);
    m_rotation->edit()->setText(QString::number(r.Rotation));
    // Any nonzero Shadow ticks the box; store writes it back as 1 or 0.
    m_shadow->setChecked(r.Shadow != 0);
    m_shadowOpacity->setValue(r.SWOpacity);
    m_angle->edit()->setText(QString::number(r.SWAngle));
    // The distance is a decimal, shown through twoDecimals here and read back with decimalValue in
    // store.
    m_distance->setText(twoDecimals(r.SWDistance));
    m_shadowColour->setColourRef(r.SWColor);
    m_loading = false;
}

// Writes every field the page shows, whether or not the shadow box is ticked; angle and rotation
// come back as whole numbers.
void TextEffectPage::store(STextWM& r) const {
    r.EffectOp = m_opacity->value();
    r.Rotation = m_rotation->edit()->wholeValue();
    r.Shadow = m_shadow->isChecked() ? 1 : 0;
    r.SWOpacity = m_shadowOpacity->value();
    r.SWAngle = m_angle->edit()->wholeValue();
    r.SWDistance = m_distance->decimalValue();
    r.SWColor = m_shadowColour->colourRef();
}

}  // namespace vellora::ui
