/*
 * Edits the name, format, offset, font and placement of an SDateTimeWM. The format box offers
 * fixed patterns but accepts any text: load selects the pattern by index or shows free text, and
 * store saves the text along with its index in the list, or −1 when it was typed. X and Y are
 * registered with the PlacementSection, which shows them in its current unit; their edits are
 * capped at the unit's maximum and report a change unless load or a unit conversion is writing
 * them. store also works out PX and PY in points from X and Y.
 */
#include "ui/editors/date_time_general_page.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/controls/colour_swatch.h"
#include "ui/controls/display_units.h"
#include "ui/controls/font_list.h"
#include "ui/controls/font_size.h"
#include "ui/controls/form_rows.h"
#include "ui/controls/number_spin.h"
#include "ui/editors/placement_section.h"

namespace vellora::ui {

namespace {

// Built once on first use; a pattern's position in this list is the Format number stored in the
// record.
const QStringList& formats() {
    static const QStringList list = {QStringLiteral("{HH:mm}"),    QStringLiteral("{t}"),
                                     QStringLiteral("{HH:mm:ss}"), QStringLiteral("{tt}"),
                                     QStringLiteral("{M-d}"),      QStringLiteral("{MM-dd-yyyy}"),
                                     QStringLiteral("{MM-yyyy}"),  QStringLiteral("{d-MMM}")};
    return list;
}

}  // namespace

DateTimeGeneralPage::DateTimeGeneralPage(QWidget* parent)
    : QWidget(parent),
      m_name(new QLineEdit),
      m_format(new QComboBox),
      m_x(new NumberSpin),
      m_y(new NumberSpin),
      m_font(new FontList(false)),
      m_size(new NumberSpin),
      m_colour(new ColourChooser),
      m_placement(new PlacementSection(tr("Unit"))) {
    m_format->setEditable(true);
    // Typed text is never added to the list and no completer rewrites it, so the list and its
    // indexes stay fixed.
    m_format->setInsertPolicy(QComboBox::NoInsert);
    m_format->setCompleter(nullptr);
    m_format->addItems(formats());
    // Registering the offsets lets the placement section show them in its unit; the signed axes
    // allow negative offsets.
    m_placement->addLength(m_x, LengthAxis::SignedX);
    m_placement->addLength(m_y, LengthAxis::SignedY);
    setUpFontSize(m_size);

    auto* textBox = new QGroupBox(tr("Watermark"));
    FormRows text(textBox);
    text.add(tr("Name:"), m_name);
    text.add(tr("Format:"), m_format);

    auto* offsetBox = new QGroupBox(tr("Offset"));
    FormRows offset(offsetBox);
    offset.add(tr("X:"), m_x);
    offset.add(tr("Y:"), m_y);

    auto* fontBox = new QGroupBox(tr("Font"));
    FormRows font(fontBox);
    font.add(tr("Font:"), m_font);
    font.add(tr("Font Size:"), m_size);
    font.add(tr("Text Color:"), m_colour);

    auto* middle = new QHBoxLayout;
    middle->addWidget(offsetBox, 1);
    middle->addWidget(fontBox, 2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(textBox);
    layout->addLayout(middle);
    layout->addWidget(m_placement);
    layout->addStretch();

    const auto changedIfLoaded = [this] {
        if (!m_loading) emit changed();
    };
    connect(m_format, &QComboBox::editTextChanged, this, changedIfLoaded);
    // X and Y edits go through offsetEdited rather than changedIfLoaded so that values above the
    // limit are capped.
    connect(m_x->edit(), &QLineEdit::textChanged, this, [this] { offsetEdited(m_x, true); });
    connect(m_y->edit(), &QLineEdit::textChanged, this, [this] { offsetEdited(m_y, false); });
    connect(m_font, &QComboBox::currentIndexChanged, this, changedIfLoaded);
    connect(m_size->edit(), &QLineEdit::textChanged, this, [this, changedIfLoaded] {
        // A size that clampFontSize corrects reports no change here; only an uncorrected value
        // counts as an edit.
        if (!clampFontSize(m_size)) changedIfLoaded();
    });
    connect(m_colour, &ColourChooser::colourChosen, this, changedIfLoaded);
    connect(m_placement, &PlacementSection::changed, this, changedIfLoaded);
}

void DateTimeGeneralPage::load(const SDateTimeWM& r) {
    m_loading = true;
    m_name->setText(r.Name);
    // For example, Format 2 selects "{HH:mm:ss}", while Format −1 or 8 clears the selection and
    // shows r.Text as typed.
    if (r.Format >= 0 && r.Format < m_format->count()) {
        m_format->setCurrentIndex(r.Format);
    } else {
        m_format->setCurrentIndex(-1);
        m_format->setEditText(r.Text);
    }
    m_font->selectFont(r.Font, true);
    m_size->edit()->setText(QString::number(r.CharSize));
    m_colour->setColourRef(r.CharClr);
    m_placement->load(placementOf(r));
    // The offsets are shown through the placement section only after it holds the record's
    // placement.
    m_placement->showLength(m_x, r.X);
    m_placement->showLength(m_y, r.Y);
    m_loading = false;
}

void DateTimeGeneralPage::store(SDateTimeWM& r) const {
    r.Name = m_name->text().trimmed();
    r.Text = m_format->currentText();
    // Format is the text's exact position in the list or −1, so picking "{t}" and typing "{t}"
    // both store 1.
    r.Format = m_format->findText(r.Text, Qt::MatchExactly);
    r.X = m_x->edit()->decimalValue();
    r.Y = m_y->edit()->decimalValue();
    r.Font = m_font->currentText();
    r.CharSize = fontSizeOf(m_size);
    r.CharClr = m_colour->colourRef();
    const Placement placement = m_placement->value();
    storePlacement(placement, r);
    // PX and PY are the X and Y offsets turned into points using the unit that was chosen.
    r.PX = lengthPoints(r.X, placement.units);
    r.PY = lengthPoints(r.Y, placement.units);
}

void DateTimeGeneralPage::offsetEdited(NumberSpin* spin, bool horizontal) {
    // Loading and unit conversion rewrite these fields themselves; neither is a user edit, and
    // neither is capped here.
    if (m_loading || m_placement->isConverting()) return;
    const UnitMetrics metrics = unitMetrics(m_placement->units());
    const int limit = horizontal ? metrics.maxX : metrics.maxY;
    // Only a value above the page is rewritten; an offset to the left or down stays as typed.
    if (spin->edit()->decimalValue() > limit) {
        // Setting the text fires textChanged again with a value equal to the limit, and that
        // second pass emits changed.
        spin->edit()->setText(wholeNumber(limit));
        return;
    }
    emit changed();
}

}  // namespace vellora::ui
