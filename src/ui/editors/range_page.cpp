/*
 * Shows two independent choices for which pages a watermark covers: an all/odd/even filter, and a
 * switch between every page and a typed list. load() checks the buttons and fills the list with
 * the page's own signals blocked. value() reads them back and falls back to the given selection
 * for any group with no button checked. The hint labels passed in follow the list's enabled state.
 */
#include "ui/editors/range_page.h"

#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

#include "ui/controls/button_groups.h"
#include "ui/controls/page_range_edit.h"
#include "ui/editors/page_heading.h"

namespace vellora::ui {

RangePage::RangePage(const RangePageTexts& texts, QWidget* parent)
    : QWidget(parent),
      m_parity{new QRadioButton(tr("All Pages")), new QRadioButton(tr("Odd Pages")),
               new QRadioButton(tr("Even Pages"))},
      m_all(new QRadioButton(texts.allPages)),
      m_listed(new QRadioButton(tr("Page No."))),
      m_list(new PageRangeEdit),
      m_parityGroup(new QButtonGroup(this)),
      m_listGroup(new QButtonGroup(this)) {
    auto* rangeBox = new QGroupBox(tr("Page Range"));
    auto* rangeLayout = new QHBoxLayout(rangeBox);
    for (int i = 0; i < 3; ++i) {
        // Ids 0, 1 and 2 are the parity values a PageSelection holds: all, odd and even.
        m_parityGroup->addButton(m_parity[i], i);
        rangeLayout->addWidget(m_parity[i]);
    }
    rangeLayout->addStretch();

    // An onList value of 0 means every page, and 1 means the typed list.
    m_listGroup->addButton(m_all, 0);
    m_listGroup->addButton(m_listed, 1);
    m_list->setAccessibleName(m_listed->text());

    auto* separator = new QFrame;
    separator->setFrameShape(QFrame::HLine);
    separator->setFrameShadow(QFrame::Sunken);

    auto* listRow = new QHBoxLayout;
    listRow->addWidget(m_listed);
    listRow->addWidget(m_list, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pageHeading(QStringLiteral("range-page"),
                                  tr("To set the current watermarks for specified page ranges")));
    layout->addWidget(rangeBox);
    layout->addWidget(separator);
    layout->addWidget(m_all);
    layout->addLayout(listRow);
    for (const QString& hint : texts.hints) {
        auto* label = new QLabel(hint);
        label->setContentsMargins(24, 0, 0, 0);
        m_hints.append(label);
        layout->addWidget(label);
    }
    layout->addStretch();

    connect(m_parityGroup, &QButtonGroup::idClicked, this, &RangePage::changed);
    // Only user clicks arrive here, so load() applies the enabling itself.
    connect(m_listGroup, &QButtonGroup::idClicked, this, [this](int id) {
        applyEnabling();
        if (id == 1) m_list->setFocus();
        emit changed();
    });
    connect(m_list, &QLineEdit::textChanged, this, &RangePage::changed);
}

void RangePage::load(const PageSelection& selection) {
    // Blocks this page's changed(), which the child signals are forwarded to, so loading reports
    // no edit.
    const QSignalBlocker quiet(this);
    checkButton(m_parityGroup, selection.parity);
    checkButton(m_listGroup, selection.onList);
    m_list->setText(selection.list);
    applyEnabling();
}

PageSelection RangePage::value(const PageSelection& before) const {
    return {checkedIdOr(m_parityGroup, before.parity), checkedIdOr(m_listGroup, before.onList),
            m_list->text()};
}

void RangePage::applyEnabling() {
    const bool listed = m_listed->isChecked();
    m_list->setEnabled(listed);
    // The hints dim together with the list when every page is chosen.
    for (QLabel* hint : m_hints) hint->setEnabled(listed);
}

}  // namespace vellora::ui
