/*
 * Builds the shape kind's fill, line and arc-radius controls, copies an SShapeWM record into them
 * with load and back out with store, and emits changed for edits made after loading. The line
 * style list and the weight spin box are tied together. Choosing a style writes that style's width
 * into the weight, and stepping the weight selects the style with the same width or clears the
 * selection. load sets m_loading so the index and text changes it causes do not emit changed,
 * while styleChosen and weightChanged emit regardless.
 */
#include "ui/editors/shape_colours_page.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

#include <iterator>

#include "model/number_limits.h"
#include "ui/controls/colour_swatch.h"
#include "ui/controls/form_rows.h"
#include "ui/controls/number_spin.h"
#include "ui/controls/picture_list.h"
#include "ui/editors/shape_pictures.h"

namespace vellora::ui {

namespace {

// Number of entries in kLineWidths, six as declared, so style indexes run from 0 to 5.
constexpr int kStyles = static_cast<int>(std::size(kLineWidths));

// The style whose width a weight matches; -1 for a weight between the styles' widths.
int styleForWeight(int weight) {
    // Weights outside the table map to the end styles: weight 0 gives style 0 and weight 20 gives
    // style 5. Only weights inside the range can yield -1, for example 3, which lies between 2 and
    // 4.
    if (weight <= kLineWidths[0]) return 0;
    if (weight >= kLineWidths[kStyles - 1]) return kStyles - 1;
    for (int style = 0; style < kStyles; ++style) {
        if (kLineWidths[style] == weight) return style;
    }
    return -1;
}

}  // namespace

ShapeColoursPage::ShapeColoursPage(QWidget* parent)
    : QWidget(parent),
      m_fillColour(new ColourChooser),
      m_fillMode(new PictureList(kShapePictureSize)),
      m_lineColour(new ColourChooser),
      m_style(new PictureList(kShapePictureSize)),
      m_dashes(new PictureList(kShapePictureSize)),
      m_weight(new NumberSpin(NumberMode::UnsignedWhole)),
      m_radius(new NumberEdit(NumberMode::UnsignedDecimal)) {
    // Two fill modes, matching fillModePicture's 0 filled and 1 outline, so the list index is the
    // stored FillMode.
    for (int mode = 0; mode < 2; ++mode)
        m_fillMode->addPicture(fillModePicture(mode), fillModeName(mode));
    // Entries are added in kLineWidths order, so a list index equals the style index that
    // styleChosen and styleForWeight use.
    for (int width : kLineWidths) {
        m_style->addPicture(lineWidthPicture(width), tr("%1 px").arg(width));
    }
    // Five dash patterns, the same bound load checks LineDashed against, so the list index is the
    // stored LineDashed.
    for (int pattern = 0; pattern < 5; ++pattern) {
        m_dashes->addPicture(dashPicture(pattern), dashName(pattern));
    }
    m_weight->setRange(int(limits::kLineWeight.low), int(limits::kLineWeight.high));
    // The weight text cannot be typed, so it changes only through stepping, a style choice or
    // load.
    m_weight->edit()->setReadOnly(true);

    auto* fillBox = new QGroupBox(tr("Fill"));
    FormRows fill(fillBox);
    m_fillColourLabel = fill.add(tr("Color:"), m_fillColour);
    m_fillModeLabel = fill.add(tr("Mode:"), m_fillMode);
    // Both groups use the bare "Color:" label, so each chooser gets a name that says which colour
    // it sets.
    m_fillColour->setFieldName(tr("Fill color:"));
    m_fillMode->setAccessibleName(tr("Fill mode:"));

    auto* lineBox = new QGroupBox(tr("Line"));
    FormRows line(lineBox);
    line.add(tr("Color:"), m_lineColour);
    line.add(tr("Style:"), m_style);
    line.add(tr("Dashed:"), m_dashes);
    line.add(tr("Weight:"), m_weight);
    m_lineColour->setFieldName(tr("Line color:"));

    auto* arcBox = new QGroupBox(tr("Arc"));
    FormRows arc(arcBox);
    m_radiusLabel = arc.add(tr("Radius:"), m_radius);

    auto* left = new QVBoxLayout;
    left->addWidget(fillBox);
    left->addWidget(arcBox);
    left->addStretch();
    auto* columns = new QHBoxLayout;
    columns->addLayout(left, 1);
    columns->addWidget(lineBox, 1, Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(columns);
    layout->addStretch();

    // Changes caused by load filling the controls must not be reported.
    const auto changedIfLoaded = [this] {
        if (!m_loading) emit changed();
    };
    connect(m_fillColour, &ColourChooser::colourChosen, this, changedIfLoaded);
    connect(m_lineColour, &ColourChooser::colourChosen, this, changedIfLoaded);
    connect(m_fillMode, &QComboBox::currentIndexChanged, this, changedIfLoaded);
    connect(m_dashes, &QComboBox::currentIndexChanged, this, changedIfLoaded);
    // activated fires only on a user choice, not on setCurrentIndex, so weightChanged selecting a
    // style does not call styleChosen and rewrite the weight.
    connect(m_style, &QComboBox::activated, this, &ShapeColoursPage::styleChosen);
    connect(m_weight, &NumberSpin::stepped, this, &ShapeColoursPage::weightChanged);
    // Every change to the weight text reaches here, whether from stepping, styleChosen or load;
    // only the one from load is kept quiet.
    connect(m_weight->edit(), &QLineEdit::textChanged, this, changedIfLoaded);
    connect(m_radius, &QLineEdit::textChanged, this, changedIfLoaded);
}

void ShapeColoursPage::load(const SShapeWM& r) {
    m_loading = true;
    m_fillColour->setColourRef(r.FillClr);
    // An out-of-range stored value shows as no selection (-1) rather than being clamped, and store
    // then leaves that record field untouched.
    m_fillMode->setCurrentIndex(r.FillMode >= 0 && r.FillMode < 2 ? r.FillMode : -1);
    m_lineColour->setColourRef(r.LineClr);
    m_style->setCurrentIndex(r.LineStyle >= 0 && r.LineStyle < kStyles ? r.LineStyle : -1);
    m_dashes->setCurrentIndex(r.LineDashed >= 0 && r.LineDashed < 5 ? r.LineDashed : -1);
    m_weight->edit()->setText(QString::number(r.LineWeight));
    m_radius->setText(twoDecimals(r.ArcRadius));
    m_loading = false;
}

void ShapeColoursPage::store(SShapeWM& r) const {
    r.FillClr = m_fillColour->colourRef();
    // With no entry selected, the record keeps its existing value; the weight and radius below are
    // always written.
    if (m_fillMode->currentIndex() >= 0) r.FillMode = m_fillMode->currentIndex();
    r.LineClr = m_lineColour->colourRef();
    if (m_style->currentIndex() >= 0) r.LineStyle = m_style->currentIndex();
    if (m_dashes->currentIndex() >= 0) r.LineDashed = m_dashes->currentIndex();
    r.LineWeight = m_weight->edit()->wholeValue();
    r.ArcRadius = m_radius->decimalValue();
}

void ShapeColoursPage::setFillEnabled(bool enabled) {
    // Each label is greyed out together with its control.
    m_fillColourLabel->setEnabled(enabled);
    m_fillColour->setPickerEnabled(enabled);
    m_fillModeLabel->setEnabled(enabled);
    m_fillMode->setEnabled(enabled);
}

void ShapeColoursPage::setRadiusEnabled(bool enabled) {
    m_radiusLabel->setEnabled(enabled);
    m_radius->setEnabled(enabled);
}

void ShapeColoursPage::styleChosen(int style) {
    // Ignores indexes outside the width table, such as -1.
    if (style < 0 || style >= kStyles) return;
    m_weight->edit()->setText(QString::number(kLineWidths[style]));
    emit changed();
}

void ShapeColoursPage::weightChanged() {
    // For example, stepping to 4 selects style 2, while stepping to 5 clears the selection, and
    // store then keeps the previous LineStyle.
    m_style->setCurrentIndex(styleForWeight(m_weight->edit()->wholeValue()));
    emit changed();
}

}  // namespace vellora::ui
