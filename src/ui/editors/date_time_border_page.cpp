/*
 * Edits the border and fill fields of an SDateTimeWM through a checkable group box. load copies
 * the record into the widgets with m_loading set, so their signals report no change; store copies
 * the widgets back into the record; every other edit emits changed. applyEnabling keeps the fill
 * colour picker in step with the fill check box, both after a load and on each toggle.
 */
#include "ui/editors/date_time_border_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QVBoxLayout>

#include "ui/controls/colour_swatch.h"
#include "ui/controls/field_label.h"
#include "ui/controls/form_rows.h"

namespace vellora::ui {

DateTimeBorderPage::DateTimeBorderPage(QWidget* parent)
    : QWidget(parent),
      m_border(new QGroupBox(tr("Border"))),
      m_borderColour(new ColourChooser),
      m_fill(new QCheckBox(tr("Fill Color:"))),
      m_fillColour(new ColourChooser),
      m_thickness(new QComboBox),
      m_style(new QComboBox) {
    // Being checkable, the group disables all of its children when unchecked, which is how
    // "Border" switches the whole page off.
    m_border->setCheckable(true);
    // The combo indexes are the stored values: thickness runs 0–2 and style 0–4, in the order
    // listed.
    m_thickness->addItems({tr("Thin"), tr("Medium"), tr("Thick")});
    m_style->addItems({tr("Solid"), tr("Dashed"), tr("Beveled"), tr("Inset"), tr("Unlined")});
    nameField(m_fillColour, m_fill->text());

    FormRows rows(m_border);
    rows.add(tr("Border Color:"), m_borderColour);
    rows.add(m_fill, m_fillColour);
    rows.add(tr("Line Thickness:"), m_thickness);
    rows.add(tr("Line Style:"), m_style);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_border);
    layout->addStretch();

    // Shared by every control, so the changes that load makes all stay silent.
    const auto changedIfLoaded = [this] {
        if (!m_loading) emit changed();
    };
    connect(m_border, &QGroupBox::toggled, this, [this, changedIfLoaded] {
        applyEnabling();
        changedIfLoaded();
    });
    connect(m_fill, &QCheckBox::toggled, this, [this, changedIfLoaded] {
        applyEnabling();
        changedIfLoaded();
    });
    connect(m_borderColour, &ColourChooser::colourChosen, this, changedIfLoaded);
    connect(m_fillColour, &ColourChooser::colourChosen, this, changedIfLoaded);
    connect(m_thickness, &QComboBox::currentIndexChanged, this, changedIfLoaded);
    connect(m_style, &QComboBox::currentIndexChanged, this, changedIfLoaded);
}

void DateTimeBorderPage::load(const SDateTimeWM& r) {
    m_loading = true;
    // Any nonzero value counts as on.
    m_border->setChecked(r.PageBorder != 0);
    m_borderColour->setColourRef(r.PageBorderClr);
    m_fill->setChecked(r.PageFill != 0);
    m_fillColour->setColourRef(r.PageFillColor);
    // A value outside the list leaves the combo with no selection (index −1), and store then keeps
    // the record's old value.
    m_thickness->setCurrentIndex(r.PageLineTK);
    m_style->setCurrentIndex(r.PageLineStyle);
    // Called here as well because setChecked emits no toggled signal when the state does not
    // change, which would leave the picker out of step.
    applyEnabling();
    m_loading = false;
}

void DateTimeBorderPage::store(SDateTimeWM& r) const {
    // The check states are stored as 1 or 0.
    r.PageBorder = m_border->isChecked() ? 1 : 0;
    r.PageBorderClr = m_borderColour->colourRef();
    r.PageFill = m_fill->isChecked() ? 1 : 0;
    r.PageFillColor = m_fillColour->colourRef();
    if (m_thickness->currentIndex() >= 0) r.PageLineTK = m_thickness->currentIndex();
    if (m_style->currentIndex() >= 0) r.PageLineStyle = m_style->currentIndex();
}

void DateTimeBorderPage::applyEnabling() {
    // The group turns everything off with "Border"; the fill picker also needs "Fill Color:".
    m_fillColour->setPickerEnabled(m_fill->isChecked());
}

}  // namespace vellora::ui
