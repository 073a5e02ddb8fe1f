/*
 * Builds the placement controls that every kind shares and keeps their shown numbers consistent as
 * modes change. m_shownUnit is the unit the edits currently display. m_quiet marks the section's
 * own rewrites (loading, unit or percent conversion, margin clamping) so that the handlers skip
 * them. Each margin is paired with its opposite, which caps it at the page length (or 100 in
 * percent) minus the opposite. Registered lengths convert with the unit and get a range by axis.
 * value() reads everything back and adds the margins in points.
 */
#include "ui/editors/placement_section.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>

#include <algorithm>
#include <cmath>

#include "model/number_limits.h"
#include "ui/controls/display_units.h"
#include "ui/controls/field_label.h"
#include "ui/controls/position_grid.h"

namespace vellora::ui {

namespace {

int validUnit(int unit) {
    // An unknown unit falls back to inches; this relies on kInches to kPoints being a contiguous
    // run.
    return unit >= kInches && unit <= kPoints ? unit : kInches;
}

// The next multiple of step beyond value in the direction of the click (23 up: 30, 20 up: 30).
double nextMultiple(int value, int step, int direction) {
    // Down works the same way: 23 gives ceil(2.3) − 1 = 2, so 20, and 20 gives 10.
    if (direction > 0) return (std::floor(double(value) / step) + 1) * step;
    return (std::ceil(double(value) / step) - 1) * step;
}

}  // namespace

PlacementSection::PlacementSection(const QString& unitLabel, QWidget* parent)
    : QWidget(parent),
      m_grid(new PositionGrid),
      m_percent(new QCheckBox(tr("Use %"))),
      m_top(new NumberSpin),
      m_bottom(new NumberSpin),
      m_left(new NumberSpin),
      m_right(new NumberSpin),
      m_units(new QComboBox) {
    auto* positionBox = new QGroupBox(tr("Position"));
    auto* positionLayout = new QVBoxLayout(positionBox);
    positionLayout->addWidget(m_grid, 0, Qt::AlignCenter);

    auto* marginBox = new QGroupBox(tr("Margins"));
    auto* marginLayout = new QGridLayout(marginBox);
    m_percent->setAccessibleName(m_percent->text());
    marginLayout->addWidget(m_percent, 0, 0, 1, 4);
    marginLayout->addWidget(fieldLabel(tr("Top:"), m_top), 1, 0);
    marginLayout->addWidget(m_top, 1, 1);
    marginLayout->addWidget(fieldLabel(tr("Bottom:"), m_bottom), 1, 2);
    marginLayout->addWidget(m_bottom, 1, 3);
    marginLayout->addWidget(fieldLabel(tr("Left:"), m_left), 2, 0);
    marginLayout->addWidget(m_left, 2, 1);
    marginLayout->addWidget(fieldLabel(tr("Right:"), m_right), 2, 2);
    marginLayout->addWidget(m_right, 2, 3);
    m_units->addItems(unitNames());
    marginLayout->addWidget(fieldLabel(unitLabel, m_units), 3, 0);
    marginLayout->addWidget(m_units, 3, 1, 1, 3);
    marginLayout->setColumnStretch(1, 1);
    marginLayout->setColumnStretch(3, 1);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(positionBox);
    layout->addWidget(marginBox, 1);

    // Reports a chosen cell, except while the section is filling or converting.
    connect(m_grid, &PositionGrid::positionChosen, this, [this] {
        if (!m_quiet) emit changed();
    });
    connect(m_percent, &QCheckBox::toggled, this, &PlacementSection::percentToggled);
    connect(m_units, &QComboBox::currentIndexChanged, this, &PlacementSection::unitChosen);
    for (const Margin& margin : margins()) {
        connect(margin.spin->edit(), &QLineEdit::textChanged, this,
                [this, margin] { marginEdited(margin); });
        // Stepping goes to marginStep(), which picks the increment from the unit and the percent
        // mode.
        margin.spin->setStepRule([this, margin](double shown, int direction) {
            return marginStep(margin, shown, direction);
        });
    }
    // Gives the margin edits their mode and range for the starting unit and percent state.
    applyModesAndRanges();
}

QList<PlacementSection::Margin> PlacementSection::margins() const {
    // Top and bottom are vertical and measured against the page height; left and right against the
    // width.
    return {{m_top, m_bottom, true},
            {m_bottom, m_top, true},
            {m_left, m_right, false},
            {m_right, m_left, false}};
}

void PlacementSection::addLength(NumberSpin* spin, LengthAxis axis) {
    m_lengths.append({spin, axis});
    // A length added after load() gets the current unit's mode and range at once.
    applyModesAndRanges();
}

void PlacementSection::load(const Placement& placement) {
    // Quiet first: setting the checkbox and the unit list below would otherwise convert the stored
    // values as if the user had switched modes.
    m_quiet = true;
    m_grid->setPosition(placement.position);
    m_percent->setChecked(placement.percent);
    // m_shownUnit is set directly because unitChosen() returns early while quiet. Modes and ranges
    // then follow before the margins are shown in them.
    m_shownUnit = validUnit(placement.units);
    m_units->setCurrentIndex(m_shownUnit);
    applyModesAndRanges();
    showMargin(m_top, placement.top);
    showMargin(m_bottom, placement.bottom);
    showMargin(m_left, placement.left);
    showMargin(m_right, placement.right);
    m_quiet = false;
}

Placement PlacementSection::value() const {
    Placement p;
    p.position = m_grid->position();
    p.percent = m_percent->isChecked();
    p.top = m_top->edit()->decimalValue();
    p.bottom = m_bottom->edit()->decimalValue();
    p.left = m_left->edit()->decimalValue();
    p.right = m_right->edit()->decimalValue();
    p.units = m_shownUnit;
    // Each margin is passed the unit's nominal page length for its axis, for the percent case.
    const UnitMetrics metrics = unitMetrics(m_shownUnit);
    p.pTop = marginPoints(p.top, p.percent, metrics.maxY, m_shownUnit);
    p.pBottom = marginPoints(p.bottom, p.percent, metrics.maxY, m_shownUnit);
    p.pLeft = marginPoints(p.left, p.percent, metrics.maxX, m_shownUnit);
    p.pRight = marginPoints(p.right, p.percent, metrics.maxX, m_shownUnit);
    return p;
}

int PlacementSection::units() const {
    return m_shownUnit;
}

void PlacementSection::showLength(NumberSpin* spin, double value, bool roundToNearest) const {
    // Only points are rounded, and only when asked; other units keep their decimals.
    if (m_shownUnit == kPoints && roundToNearest) value = std::round(value);
    spin->edit()->showValue(value);
}

void PlacementSection::showMargin(NumberSpin* spin, double value) const {
    // Percent and points show whole numbers, so a stored fraction is rounded before it is shown.
    if (m_percent->isChecked() || m_shownUnit == kPoints) value = std::round(value);
    spin->edit()->showValue(value);
}

void PlacementSection::setGridEnabled(bool enabled) {
    m_grid->setEnabled(enabled);
}

int PlacementSection::marginLimit(const Margin& margin) const {
    const UnitMetrics metrics = unitMetrics(m_shownUnit);
    const int pageLength =
        m_percent->isChecked() ? 100 : (margin.vertical ? metrics.maxY : metrics.maxX);
    // For example, in percent with the top at 30, the bottom may reach 100 − 30 = 70.
    return pageLength - margin.opposite->edit()->wholeValue();
}

void PlacementSection::marginEdited(const Margin& margin) {
    if (m_quiet) return;
    // A negative limit, which happens when the opposite margin already exceeds the page, is
    // treated as 0.
    const int limit = std::max(0, marginLimit(margin));
    if (margin.spin->edit()->decimalValue() > limit) {
        // Quiet around the rewrite so that its textChanged does not re-enter this handler;
        // changed() is still emitted once below.
        m_quiet = true;
        margin.spin->edit()->setText(wholeNumber(limit));
        m_quiet = false;
    }
    emit changed();
}

double PlacementSection::marginStep(const Margin& margin, double, int direction) {
    const int limit = marginLimit(margin);
    // The range is refreshed on every step because the opposite margin may have changed; a limit
    // of 0 or less still gets a range of 0..1.
    margin.spin->setRange(0, limit <= 0 ? 1 : limit);
    const int value = margin.spin->edit()->wholeValue();
    // Stepping starts from the whole shown value, not the passed one: 23 % up goes to 25, 3 inches
    // up to 4, and 23 mm up to 30.
    if (m_percent->isChecked()) return nextMultiple(value, 5, direction);
    if (m_shownUnit == kInches) return value + direction;
    return nextMultiple(value, 10, direction);
}

void PlacementSection::percentToggled(bool on) {
    if (m_quiet) return;
    m_quiet = true;
    const UnitMetrics metrics = unitMetrics(m_shownUnit);
    for (const Margin& margin : margins()) {
        // Each margin converts against its own axis: top and bottom use the height, left and right
        // the width.
        const int pageLength = margin.vertical ? metrics.maxY : metrics.maxX;
        NumberEdit* edit = margin.spin->edit();
        const double shown = edit->decimalValue();
        edit->setText(on ? wholeNumber(percentOfLength(shown, pageLength))
                         : lengthFromPercentText(shown, pageLength, m_shownUnit));
    }
    // Modes and ranges change only after the texts are rewritten, so each edit reads its old value
    // in the old mode.
    applyModesAndRanges();
    m_quiet = false;
    emit changed();
}

void PlacementSection::unitChosen(int unit) {
    // An index of -1 comes from a cleared list and is ignored.
    if (m_quiet || unit < 0) return;
    m_quiet = true;
    const int previous = m_shownUnit;
    // Percent margins do not depend on the unit, so only length margins are converted.
    if (!m_percent->isChecked()) {
        for (const Margin& margin : margins()) {
            NumberEdit* edit = margin.spin->edit();
            edit->setText(convertLengthText(edit->text(), previous, unit));
        }
    }
    for (const Length& length : m_lengths) {
        NumberEdit* edit = length.spin->edit();
        edit->setText(convertLengthText(edit->text(), previous, unit));
    }
    // Updated only after converting, because each conversion needs the previous unit.
    m_shownUnit = unit;
    applyModesAndRanges();
    m_quiet = false;
    emit changed();
}

void PlacementSection::applyModesAndRanges() {
    const UnitMetrics metrics = unitMetrics(m_shownUnit);
    const bool percent = m_percent->isChecked();
    for (const Margin& margin : margins()) {
        margin.spin->edit()->setMode(percent ? NumberMode::UnsignedWhole
                                             : lengthMode(m_shownUnit, false));
        const int pageLength = margin.vertical ? metrics.maxY : metrics.maxX;
        margin.spin->setRange(0, percent ? 100 : pageLength);
    }
    for (const Length& length : m_lengths) {
        // Signed axes allow negative offsets and take a signed number mode.
        const bool isSigned =
            length.axis == LengthAxis::SignedX || length.axis == LengthAxis::SignedY;
        length.spin->edit()->setMode(lengthMode(m_shownUnit, isSigned));
        switch (length.axis) {
            case LengthAxis::OffsetX:
                length.spin->setRange(0, metrics.maxX);
                break;
            case LengthAxis::OffsetY:
                length.spin->setRange(0, metrics.maxY);
                break;
            case LengthAxis::Size:
                // A size is capped by the picture size limit, whatever the unit.
                length.spin->setRange(0, int(limits::kPictureSize.high));
                break;
            case LengthAxis::SignedX:
                length.spin->setRange(-metrics.maxX, metrics.maxX);
                break;
            case LengthAxis::SignedY:
                length.spin->setRange(-metrics.maxY, metrics.maxY);
                break;
        }
    }
}

}  // namespace vellora::ui
