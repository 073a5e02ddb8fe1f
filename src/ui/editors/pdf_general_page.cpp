/*
 * Edits the PDF kind's source-page choice, opacity, background flag and size and placement, and
 * copies them to and from an SPDFWM record. load() fills every control with m_loading set, so the
 * change handlers stay silent. store() writes the controls back and derives the page list last.
 * Each control's edit signal goes into one changed() signal, but only outside a load.
 */
#include "ui/editors/pdf_general_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "rules/page_list.h"
#include "ui/controls/button_groups.h"
#include "ui/controls/form_rows.h"
#include "ui/controls/opacity_slider.h"
#include "ui/controls/page_range_edit.h"
#include "ui/editors/sized_placement.h"

namespace vellora::ui {

namespace {

// RangeSel: 0 the listed source pages, 1 all of them.
constexpr int kChosenSourcePages = 0;
constexpr int kAllSourcePages = 1;

}  // namespace

PdfGeneralPage::PdfGeneralPage(QWidget* parent)
    : QWidget(parent),
      m_chosen(new QRadioButton(tr("Pages"))),
      m_all(new QRadioButton(tr("All page"))),
      m_choice(new QButtonGroup(this)),
      m_pages(new PageRangeEdit),
      m_hint(new QLabel(tr("1,2,3-5"))),
      m_opacity(new OpacitySlider),
      m_background(new QCheckBox(tr("As Background"))),
      m_sized(new SizedPlacement(tr("Unit"))) {
    // The ids given here are what the group reports, so the record's RangeSel maps straight onto a
    // button.
    m_choice->addButton(m_chosen, kChosenSourcePages);
    m_choice->addButton(m_all, kAllSourcePages);
    m_pages->setAccessibleName(tr("Source pages"));

    auto* sourceBox = new QGroupBox(tr("Source pages"));
    auto* source = new QGridLayout(sourceBox);
    source->addWidget(m_chosen, 0, 0);
    source->addWidget(m_pages, 0, 1);
    source->addWidget(m_hint, 0, 2);
    source->addWidget(m_all, 1, 0);
    source->setColumnStretch(1, 1);

    auto* effectBox = new QGroupBox(tr("Effect"));
    FormRows effect(effectBox);
    effect.add(tr("Opacity:"), m_opacity);
    effect.addWide(m_background);

    auto* upper = new QHBoxLayout;
    upper->addWidget(sourceBox, 1);
    upper->addWidget(effectBox, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(upper);
    layout->addWidget(m_sized);
    layout->addStretch();

    // Suppresses changed() while load() is filling the controls; every connection below goes
    // through this lambda.
    const auto changedIfLoaded = [this] {
        if (!m_loading) emit changed();
    };
    // idClicked fires only on user clicks, so the enabling is refreshed here and, separately, at
    // the end of load(). Choosing listed pages moves the focus to the list.
    connect(m_choice, &QButtonGroup::idClicked, this, [this, changedIfLoaded](int id) {
        applyEnabling();
        if (id == kChosenSourcePages) m_pages->setFocus();
        changedIfLoaded();
    });
    connect(m_pages, &QLineEdit::textChanged, this, changedIfLoaded);
    connect(m_opacity, &OpacitySlider::valueChanged, this, changedIfLoaded);
    connect(m_background, &QCheckBox::toggled, this, changedIfLoaded);
    connect(m_sized, &SizedPlacement::changed, this, changedIfLoaded);
}

void PdfGeneralPage::load(const SPDFWM& r) {
    m_loading = true;
    // Set before the first control changes, because each setter below can fire a connected signal.
    checkButton(m_choice, r.RangeSel);
    m_pages->setText(r.Range);
    m_opacity->setValue(r.EffOpacity);
    m_background->setChecked(r.AsBK != 0);
    m_sized->load(r);
    // Checking a button from code does not emit idClicked, so the enabling is applied here by
    // hand.
    applyEnabling();
    m_loading = false;
}

void PdfGeneralPage::store(SPDFWM& r) const {
    // The record's current choice is passed as the fallback id for when no button is checked.
    r.RangeSel = checkedIdOr(m_choice, r.RangeSel);
    r.Range = m_pages->text();
    r.EffOpacity = m_opacity->value();
    r.AsBK = m_background->isChecked() ? 1 : 0;
    m_sized->store(r);
    // Runs last because it reads the RangeSel and Range just written, together with the record's
    // PageCount, to rebuild arrRange.
    r.arrRange = sourcePageList(r.RangeSel, r.Range, r.PageCount);
}

void PdfGeneralPage::applyEnabling() {
    const bool chosen = m_chosen->isChecked();
    m_pages->setEnabled(chosen);
    m_hint->setEnabled(chosen);
}

}  // namespace vellora::ui
