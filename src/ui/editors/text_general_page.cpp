/*
 * Builds the General page: font with a refill button and an embed check, size, colour, styles, a
 * layout list, background and tiling checks, offsets, and a placement section. It copies their
 * values to and from an STextWM record. load raises m_loading so its setters emit nothing, then
 * calls applyEnabling so the enabled states match the loaded layout and tiling. store writes every
 * field back and converts the offsets to points in the placement's units. Changing the layout or
 * tiling re-runs applyEnabling, and the chosen font decides whether the embed check can be used.
 */
#include "ui/editors/text_general_page.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/controls/colour_swatch.h"
#include "ui/controls/display_units.h"
#include "ui/controls/editor_pictures.h"
#include "ui/controls/field_label.h"
#include "ui/controls/font_list.h"
#include "ui/controls/font_size.h"
#include "ui/controls/number_spin.h"
#include "ui/editors/placement_section.h"

namespace vellora::ui {

namespace {

// The layout list: "Fix" keeps FixOrFit 1, "Fit to margins" 0.
constexpr int kFixEntry = 0;
// The indexes follow the addItems order in the constructor; load and store both map FixOrFit
// through them.
constexpr int kFitEntry = 1;

}  // namespace

TextGeneralPage::TextGeneralPage(QWidget* parent)
    : QWidget(parent),
      m_font(new FontList(true)),
      m_refill(new QToolButton),
      m_embed(new QCheckBox(tr("Embedded Font"))),
      m_size(new NumberSpin(NumberMode::UnsignedWhole)),
      m_colour(new ColourChooser),
      m_bold(new QCheckBox(tr("Bold"))),
      m_italic(new QCheckBox(tr("Italic"))),
      m_underline(new QCheckBox(tr("Underline"))),
      m_layout(new QComboBox),
      m_background(new QCheckBox(tr("As background"))),
      m_tile(new QCheckBox(tr("Tile style"))),
      m_offX(new NumberSpin),
      m_offY(new NumberSpin),
      m_placement(new PlacementSection(tr("Units"))) {
    m_refill->setIcon(editorIcon(QStringLiteral("refill-fonts")));
    m_refill->setAccessibleName(tr("Refresh the font list"));
    m_refill->setToolTip(m_refill->accessibleName());
    setUpFontSize(m_size);
    m_layout->addItems({tr("Fix"), tr("Fit to margins")});
    // The offsets are registered with the placement section, so load can show their values through
    // showLength.
    m_placement->addLength(m_offX, LengthAxis::OffsetX);
    m_placement->addLength(m_offY, LengthAxis::OffsetY);
    // Kept as members so applyEnabling can enable and disable them together with their fields.
    m_offXLabel = fieldLabel(tr("Offx:"), m_offX);
    m_offYLabel = fieldLabel(tr("Offy:"), m_offY);
    m_sizeLabel = fieldLabel(tr("Size:"), m_size);

    auto* fontBox = new QGroupBox(tr("Font"));
    auto* fontGrid = new QGridLayout(fontBox);
    auto* fontRow = new QHBoxLayout;
    fontRow->addWidget(m_font, 1);
    fontRow->addWidget(m_refill);
    fontGrid->addWidget(fieldLabel(tr("Font:"), m_font), 0, 0);
    fontGrid->addLayout(fontRow, 0, 1, 1, 3);
    fontGrid->addWidget(m_embed, 0, 4);
    fontGrid->addWidget(m_sizeLabel, 1, 0);
    fontGrid->addWidget(m_size, 1, 1);
    fontGrid->addWidget(fieldLabel(tr("Color:"), m_colour), 1, 2);
    fontGrid->addWidget(m_colour, 1, 3);
    auto* styles = new QHBoxLayout;
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    styles->addWidget(m_underline);
    styles->addStretch();
    fontGrid->addLayout(styles, 2, 1, 1, 4);
    // Columns 1 and 3 hold the fields and take the spare width; columns 0 and 2 hold the labels.
    fontGrid->setColumnStretch(1, 1);
    fontGrid->setColumnStretch(3, 1);

    auto* layoutBox = new QGroupBox(tr("Layout"));
    auto* layoutGrid = new QGridLayout(layoutBox);
    layoutGrid->addWidget(fieldLabel(tr("Layout:"), m_layout), 0, 0);
    layoutGrid->addWidget(m_layout, 0, 1);
    layoutGrid->addWidget(m_background, 0, 2, 1, 2);
    layoutGrid->addWidget(m_tile, 1, 0, 1, 2);
    layoutGrid->addWidget(m_offXLabel, 2, 0);
    layoutGrid->addWidget(m_offX, 2, 1);
    layoutGrid->addWidget(m_offYLabel, 2, 2);
    layoutGrid->addWidget(m_offY, 2, 3);
    layoutGrid->setColumnStretch(1, 1);
    layoutGrid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fontBox);
    layout->addWidget(layoutBox);
    layout->addWidget(m_placement);
    layout->addStretch();

    // Suppresses changed while load fills the page.
    const auto changedIfLoaded = [this] {
        if (!m_loading) emit changed();
    };
    // Font changes go through fontChosen, which also updates the embed check.
    connect(m_font, &QComboBox::currentIndexChanged, this, &TextGeneralPage::fontChosen);
    connect(m_refill, &QToolButton::clicked, m_font, &FontList::refill);
    // Size edits go through sizeEdited, which may clamp the typed size first.
    connect(m_size->edit(), &QLineEdit::textChanged, this, &TextGeneralPage::sizeEdited);
    connect(m_colour, &ColourChooser::colourChosen, this, changedIfLoaded);
    for (QCheckBox* check : {m_embed, m_bold, m_italic, m_underline, m_background}) {
        connect(check, &QCheckBox::toggled, this, changedIfLoaded);
    }
    // Layout and tiling decide which fields are active, so both re-run applyEnabling before
    // reporting, even during load.
    connect(m_layout, &QComboBox::currentIndexChanged, this, [this] {
        applyEnabling();
        if (!m_loading) emit changed();
    });
    connect(m_tile, &QCheckBox::toggled, this, [this] {
        applyEnabling();
        if (!m_loading) emit changed();
    });
    connect(m_offX->edit(), &QLineEdit::textChanged, this, changedIfLoaded);
    connect(m_offY->edit(), &QLineEdit::textChanged, this, changedIfLoaded);
    connect(m_placement, &PlacementSection::changed, this, changedIfLoaded);
}

void TextGeneralPage::load(const STextWM& r) {
    m_loading = true;
    // The embed check is enabled from the standard flag of the font actually selected, not from
    // the record's StandardFont.
    const FontChoice font = m_font->selectFont(r.Font, r.StandardFont != 0);
    m_embed->setChecked(r.EmFont != 0);
    m_embed->setEnabled(!font.standard);
    m_size->edit()->setText(QString::number(r.CharSize));
    m_colour->setColourRef(r.CharClr);
    m_bold->setChecked(r.Bold != 0);
    m_italic->setChecked(r.Italic != 0);
    m_underline->setChecked(r.Underline != 0);
    // Any nonzero FixOrFit selects "Fix": FixOrFit 1 gives index 0, and FixOrFit 0 gives index 1.
    m_layout->setCurrentIndex(r.FixOrFit != 0 ? kFixEntry : kFitEntry);
    m_background->setChecked(r.AsBK != 0);
    m_tile->setChecked(r.TileStyle != 0);
    m_placement->load(placementOf(r));
    // The offsets are shown through the placement section, not written straight into their edits.
    m_placement->showLength(m_offX, r.OffX);
    m_placement->showLength(m_offY, r.OffY);
    // Called directly because the layout and tile signals fire only when a value actually changes,
    // and loading an equal value would leave the enabling stale.
    applyEnabling();
    m_loading = false;
}

void TextGeneralPage::store(STextWM& r) const {
    // Font name and standard flag are read from the list as it now stands, which may differ from
    // what load asked for.
    r.Font = m_font->currentText();
    r.StandardFont = m_font->currentIsStandard() ? 1 : 0;
    r.EmFont = m_embed->isChecked() ? 1 : 0;
    r.CharSize = fontSizeOf(m_size);
    r.CharClr = m_colour->colourRef();
    r.Bold = m_bold->isChecked() ? 1 : 0;
    r.Italic = m_italic->isChecked() ? 1 : 0;
    r.Underline = m_underline->isChecked() ? 1 : 0;
    // Index kFitEntry stores 0 and anything else stores 1, the reverse of the mapping in load.
    r.FixOrFit = m_layout->currentIndex() == kFitEntry ? 0 : 1;
    r.AsBK = m_background->isChecked() ? 1 : 0;
    r.TileStyle = m_tile->isChecked() ? 1 : 0;
    // Read once so the point conversions below use the units of the placement just stored.
    const Placement placement = m_placement->value();
    storePlacement(placement, r);
    r.OffX = m_offX->edit()->decimalValue();
    r.OffY = m_offY->edit()->decimalValue();
    // OffX and OffY keep the typed values; POffX and POffY are the same lengths converted from the
    // placement's units by lengthPoints.
    r.POffX = lengthPoints(r.OffX, placement.units);
    r.POffY = lengthPoints(r.OffY, placement.units);
}

// The embed check is enabled only for a font the list does not mark as standard; its tick is kept,
// and store still writes it.
void TextGeneralPage::fontChosen() {
    m_embed->setEnabled(!m_font->currentIsStandard());
    if (!m_loading) emit changed();
}

// When clampFontSize returns true, or while loading, no change is reported.
void TextGeneralPage::sizeEdited() {
    if (clampFontSize(m_size) || m_loading) return;
    emit changed();
}

// Fit to margins disables the size, tiling enables the offsets, and the placement grid is active
// only with neither. For example, Fix without tiling gives size on, offsets off and grid on.
void TextGeneralPage::applyEnabling() {
    const bool fit = m_layout->currentIndex() == kFitEntry;
    const bool tile = m_tile->isChecked();
    m_sizeLabel->setEnabled(!fit);
    m_size->setEnabled(!fit);
    for (QWidget* w : {static_cast<QWidget*>(m_offXLabel), static_cast<QWidget*>(m_offX),
                       static_cast<QWidget*>(m_offYLabel), static_cast<QWidget*>(m_offY)}) {
        w->setEnabled(tile);
    }
    m_placement->setGridEnabled(!fit && !tile);
}

}  // namespace vellora::ui
