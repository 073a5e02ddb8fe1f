/*
 * Builds the image kind's Effect page and moves its opacity, rotation, background and transparency
 * values between the widgets and an SImageWM record. load sets every control with m_loading
 * raised, so the signals this triggers emit no changed(); later edits do. The transparent check
 * gates the colour picker, the take button and the hint through applyEnabling, which runs on load
 * and on each toggle.
 */
#include "ui/editors/image_effect_page.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/controls/colour_swatch.h"
#include "ui/controls/field_label.h"
#include "ui/controls/form_rows.h"
#include "ui/controls/number_spin.h"
#include "ui/controls/opacity_slider.h"
#include "ui/controls/take_colour_button.h"
#include "ui/controls/typed_limits.h"

namespace vellora::ui {

ImageEffectPage::ImageEffectPage(QWidget* parent)
    : QWidget(parent),
      m_opacity(new OpacitySlider),
      m_rotation(new NumberSpin(NumberMode::UnsignedWhole)),
      m_background(new QCheckBox(tr("As background"))),
      m_transparent(new QCheckBox(tr("Transparent color:"))),
      m_colour(new ColourChooser),
      m_take(new TakeColourButton),
      m_hint(new QLabel(tr("Select color or Take color"))) {
    // Rotation is a whole number of degrees from 0 to 359.
    m_rotation->setRange(0, 359);
    nameField(m_colour, tr("Transparent color"));
    m_colour->pickButton()->setAccessibleName(tr("Select color"));

    auto* effectBox = new QGroupBox(tr("Effect"));
    FormRows rows(effectBox);
    rows.add(tr("Opacity:"), m_opacity);
    rows.add(tr("Rotation:"), m_rotation, new QLabel(tr("degree")));
    rows.addWide(m_background);
    auto* colourRow = new QWidget;
    auto* colourLayout = new QHBoxLayout(colourRow);
    colourLayout->setContentsMargins(0, 0, 0, 0);
    colourLayout->addWidget(m_colour, 1);
    colourLayout->addWidget(m_take);
    rows.add(m_transparent, colourRow);
    // An empty widget fills the label column so the hint lines up under the colour row.
    rows.add(new QWidget, m_hint);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(effectBox);
    layout->addStretch();

    const auto changedIfLoaded = [this] {
        if (!m_loading) emit changed();
    };
    connect(m_opacity, &OpacitySlider::valueChanged, this, changedIfLoaded);
    connect(m_rotation->edit(), &QLineEdit::textChanged, this, [this, changedIfLoaded] {
        // A change is reported only when holdTypedValue returns false for the text just typed.
        if (!holdTypedValue(m_rotation->edit(), limits::kTurn)) changedIfLoaded();
    });
    connect(m_background, &QCheckBox::toggled, this, changedIfLoaded);
    connect(m_transparent, &QCheckBox::toggled, this, [this, changedIfLoaded] {
        applyEnabling();
        changedIfLoaded();
    });
    connect(m_colour, &ColourChooser::colourChosen, this, changedIfLoaded);
    // A colour pointed at while picking goes straight into the chooser; changed() waits for
    // pickingEnded, so a whole pick reports once.
    connect(m_take, &TakeColourButton::colourPointedAt, this,
            [this](const QColor& colour) { m_colour->setColourRef(refFromColour(colour)); });
    connect(m_take, &TakeColourButton::pickingEnded, this, changedIfLoaded);
}

void ImageEffectPage::load(const SImageWM& r) {
    m_loading = true;
    m_opacity->setValue(r.EffOpacity);
    m_rotation->edit()->setText(QString::number(r.Rotation));
    m_background->setChecked(r.AsBK != 0);
    m_transparent->setChecked(r.Transparent != 0);
    m_colour->setColourRef(r.TSClr);
    // Called here because setChecked emits toggled only when the state actually changes.
    applyEnabling();
    m_loading = false;
}

void ImageEffectPage::store(SImageWM& r) const {
    r.EffOpacity = m_opacity->value();
    r.Rotation = m_rotation->edit()->wholeValue();
    r.AsBK = m_background->isChecked() ? 1 : 0;
    r.Transparent = m_transparent->isChecked() ? 1 : 0;
    r.TSClr = m_colour->colourRef();
}

void ImageEffectPage::applyEnabling() {
    const bool on = m_transparent->isChecked();
    // The take button is unchecked before it is disabled, so it is not left pressed while it
    // cannot be used.
    if (!on) m_take->setChecked(false);
    m_colour->setPickerEnabled(on);
    m_take->setEnabled(on);
    m_hint->setEnabled(on);
}

}  // namespace vellora::ui
