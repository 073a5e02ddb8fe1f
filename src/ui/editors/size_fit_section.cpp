/*
 * Puts width and height beside two mutually exclusive checks, fit and stretch. Checking either one
 * unchecks the other, greys out the size fields and turns off the placement section's position
 * grid. The lengths are registered with the PlacementSection, which shows them in its current
 * unit, so load has to follow that section's own load. Each edit emits changed, except during
 * load.
 */
#include "ui/editors/size_fit_section.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "ui/controls/field_label.h"
#include "ui/controls/number_spin.h"
#include "ui/editors/placement_section.h"

namespace vellora::ui {

SizeFitSection::SizeFitSection(PlacementSection* placement, QWidget* parent)
    : QWidget(parent),
      m_placement(placement),
      m_width(new NumberSpin),
      m_height(new NumberSpin),
      m_fit(new QCheckBox(tr("Fit to margins"))),
      m_stretch(new QCheckBox(tr("Stretch to margins"))) {
    m_widthLabel = fieldLabel(tr("Width:"), m_width);
    m_heightLabel = fieldLabel(tr("Height:"), m_height);
    // Registered as size lengths, so the placement section shows them in its unit.
    placement->addLength(m_width, LengthAxis::Size);
    placement->addLength(m_height, LengthAxis::Size);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_widthLabel, 0, 0);
    layout->addWidget(m_width, 0, 1);
    layout->addWidget(m_fit, 0, 2);
    layout->addWidget(m_heightLabel, 1, 0);
    layout->addWidget(m_height, 1, 1);
    layout->addWidget(m_stretch, 1, 2);
    layout->setColumnStretch(1, 1);

    connect(m_width->edit(), &QLineEdit::textChanged, this, &SizeFitSection::changed);
    connect(m_height->edit(), &QLineEdit::textChanged, this, &SizeFitSection::changed);
    connect(m_fit, &QCheckBox::toggled, this, [this](bool on) {
        // Unchecking the other box runs that box's handler with on false, which only refreshes the
        // enabling and emits.
        if (on) m_stretch->setChecked(false);
        applyEnabling();
        emit changed();
    });
    connect(m_stretch, &QCheckBox::toggled, this, [this](bool on) {
        if (on) m_fit->setChecked(false);
        applyEnabling();
        emit changed();
    });
}

void SizeFitSection::load(double width, double height, bool fit, bool stretch) {
    // Blocks only this section's own signals: the child checks still toggle, so the handlers run,
    // but their changed emits are dropped.
    const QSignalBlocker quiet(this);
    m_placement->showLength(m_width, width);
    m_placement->showLength(m_height, height);
    m_fit->setChecked(fit);
    // A record with both flags set loads with fit only.
    m_stretch->setChecked(stretch && !fit);
    applyEnabling();
}

double SizeFitSection::width() const {
    return m_width->edit()->decimalValue();
}

double SizeFitSection::height() const {
    return m_height->edit()->decimalValue();
}

bool SizeFitSection::fit() const {
    return m_fit->isChecked();
}

bool SizeFitSection::stretch() const {
    return m_stretch->isChecked();
}

void SizeFitSection::clearSize() {
    m_width->edit()->clear();
    m_height->edit()->clear();
}

void SizeFitSection::applyEnabling() {
    // The size and the grid are usable only when neither fit nor stretch is checked.
    const bool sized = !m_fit->isChecked() && !m_stretch->isChecked();
    for (QWidget* w : {static_cast<QWidget*>(m_widthLabel), static_cast<QWidget*>(m_width),
                       static_cast<QWidget*>(m_heightLabel), static_cast<QWidget*>(m_height)}) {
        w->setEnabled(sized);
    }
    m_placement->setGridEnabled(sized);
}

}  // namespace vellora::ui
