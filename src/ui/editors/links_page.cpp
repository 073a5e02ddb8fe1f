/*
 * Builds the Links page shared by the text, image and shape editors, and converts between its
 * widgets and a LinkSettings value. A checkable group holds three radio choices whose ids match
 * LinkSettings::kind, and applyEnabling enables only the rows of the chosen one. load fills the
 * widgets with the page's own signals blocked; value reads them back, taking the kind from the
 * previous settings through checkedIdOr. Each later edit emits changed().
 */
#include "ui/editors/links_page.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

#include "ui/controls/button_groups.h"
#include "ui/controls/field_label.h"
#include "ui/controls/number_edit.h"
#include "ui/controls/numeric_combo_box.h"
#include "ui/controls/read_only_path_edit.h"
#include "ui/editors/page_heading.h"

namespace vellora::ui {

LinksPage::LinksPage(const LinksPageTexts& texts, QWidget* parent)
    : QWidget(parent),
      m_apply(new QGroupBox(tr("Apply Link"))),
      m_kinds(new QButtonGroup(this)),
      m_url(new QLineEdit),
      m_urlHint(new QLabel(tr("Example: https://www.example.com/"))),
      m_page(new NumericComboBox(NumberMode::SignedWhole)),
      m_pageHint(new QLabel(texts.pageHint)),
      m_path(texts.typedPath ? new QLineEdit : new ReadOnlyPathEdit),
      m_browse(new QToolButton),
      m_otherPage(new NumberEdit(NumberMode::SignedWhole)),
      m_border(new QCheckBox(tr("Add Link Border"))) {
    m_apply->setCheckable(true);
    auto* web = new QRadioButton(tr("Enter a web link URL"));
    auto* samePdf = new QRadioButton(tr("Goto PDF page"));
    auto* otherPdf = new QRadioButton(tr("Goto the page in the other PDF"));
    // Button ids are the stored kind values, so they must stay 0, 1 and 2 in this order.
    m_kinds->addButton(web, 0);
    m_kinds->addButton(samePdf, 1);
    m_kinds->addButton(otherPdf, 2);
    m_url->setAccessibleName(tr("URL"));
    // Entry indexes are the stored pageEntry values: 0 next, 1 previous, 2 last page; a typed page
    // number goes in the edit text instead.
    m_page->addItems({tr("Next page"), tr("Previous page"), tr("Last page")});
    m_pageLabel = fieldLabel(tr("Page:"), m_page);
    m_path->setAccessibleName(tr("Other PDF"));
    m_browse->setText(tr("..."));
    m_browse->setAccessibleName(tr("Choose the other PDF"));
    m_browse->setToolTip(m_browse->accessibleName());
    m_otherPageLabel = fieldLabel(tr("Page:"), m_otherPage);
    m_otherPage->setAccessibleName(tr("Page in the other PDF"));

    auto* grid = new QGridLayout(m_apply);
    // Column 0 is kept at least 20 pixels wide to indent each choice's fields under its radio
    // button.
    grid->setColumnMinimumWidth(0, 20);
    grid->addWidget(web, 0, 0, 1, 4);
    grid->addWidget(m_url, 1, 1, 1, 3);
    grid->addWidget(m_urlHint, 2, 1, 1, 3);
    grid->addWidget(samePdf, 3, 0, 1, 4);
    grid->addWidget(m_pageLabel, 4, 1);
    grid->addWidget(m_page, 4, 2);
    grid->addWidget(m_pageHint, 5, 1, 1, 3);
    grid->addWidget(otherPdf, 6, 0, 1, 4);
    auto* pathRow = new QHBoxLayout;
    pathRow->addWidget(m_path, 1);
    pathRow->addWidget(m_browse);
    grid->addLayout(pathRow, 7, 1, 1, 3);
    grid->addWidget(m_otherPageLabel, 8, 1);
    grid->addWidget(m_otherPage, 8, 2);
    grid->addWidget(m_border, 9, 0, 1, 4);
    grid->setColumnStretch(3, 1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(
        pageHeading(QStringLiteral("links-page"), tr("To set the link to the watermark")));
    layout->addWidget(m_apply);
    layout->addStretch();

    connect(m_apply, &QGroupBox::toggled, this, &LinksPage::changed);
    connect(m_kinds, &QButtonGroup::idClicked, this, [this] {
        applyEnabling();
        emit changed();
    });
    connect(m_url, &QLineEdit::textChanged, this, &LinksPage::changed);
    connect(m_page, &QComboBox::editTextChanged, this, &LinksPage::changed);
    connect(m_path, &QLineEdit::textChanged, this, &LinksPage::changed);
    connect(m_otherPage, &QLineEdit::textChanged, this, &LinksPage::changed);
    connect(m_border, &QCheckBox::toggled, this, &LinksPage::changed);
    connect(m_browse, &QToolButton::clicked, this, &LinksPage::browse);
}

QRadioButton* LinksPage::kindButton(int kind) const {
    return qobject_cast<QRadioButton*>(m_kinds->button(kind));
}

void LinksPage::load(const LinkSettings& link) {
    // Only this page's signals are blocked: child widgets still run their connections, but the
    // changed() they would emit is dropped.
    const QSignalBlocker quiet(this);
    checkButton(m_kinds, link.kind);
    m_url->setText(link.web);
    // An index in the list's range selects that entry; any other value shows the typed page:
    // pageEntry -1 with page 7 leaves no entry selected and the text "7".
    if (link.pageEntry >= 0 && link.pageEntry < m_page->count()) {
        m_page->setCurrentIndex(link.pageEntry);
    } else {
        m_page->setCurrentIndex(-1);
        m_page->setEditText(QString::number(link.page));
    }
    m_path->setText(link.pdfPath);
    m_otherPage->setText(QString::number(link.otherPage));
    m_border->setChecked(link.border != 0);
    m_apply->setChecked(link.apply != 0);
    // Called directly, because checking a radio button from code emits no idClicked.
    applyEnabling();
}

LinkSettings LinksPage::value(const LinkSettings& before) const {
    LinkSettings link;
    link.apply = m_apply->isChecked() ? 1 : 0;
    link.kind = checkedIdOr(m_kinds, before.kind);
    link.web = m_url->text();
    link.pageEntry = m_page->chosenEntry();
    // A chosen entry stores page 0; otherwise the edit's text is read as a whole number.
    link.page = link.pageEntry >= 0 ? 0 : readWhole(m_page->currentText());
    link.pdfPath = m_path->text();
    link.otherPage = m_otherPage->wholeValue();
    link.border = m_border->isChecked() ? 1 : 0;
    return link;
}

void LinksPage::applyEnabling() {
    // checkedId is -1 when no button is checked, and then all three rows are disabled.
    const int kind = m_kinds->checkedId();
    for (QWidget* w : {static_cast<QWidget*>(m_url), static_cast<QWidget*>(m_urlHint)}) {
        w->setEnabled(kind == 0);
    }
    for (QWidget* w : {static_cast<QWidget*>(m_pageLabel), static_cast<QWidget*>(m_page),
                       static_cast<QWidget*>(m_pageHint)}) {
        w->setEnabled(kind == 1);
    }
    for (QWidget* w :
         {static_cast<QWidget*>(m_path), static_cast<QWidget*>(m_browse),
          static_cast<QWidget*>(m_otherPageLabel), static_cast<QWidget*>(m_otherPage)}) {
        w->setEnabled(kind == 2);
    }
}

void LinksPage::browse() {
    const QString path =
        QFileDialog::getOpenFileName(this, tr("Open"), QString(), tr("PDF Flie(*.pdf)"));
    if (!path.isEmpty()) m_path->setText(path);
}

}  // namespace vellora::ui
