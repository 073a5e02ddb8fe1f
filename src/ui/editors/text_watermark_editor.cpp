/*
 * Builds the text watermark editor on the WatermarkEditor frame. The top area holds a name and a
 * text with a macro menu, followed by the General, Effect, Range, Links and DateTime pages, each
 * loaded from the entry's STextWM record. The typed text is kept in TextShow, and storeText
 * derives Text from it with the record's date and time formats. storeText therefore runs whenever
 * the text or the DateTime page changes. checkAndStore checks the name and text, writes every page
 * back, renames the entry, rebuilds Text, and finally checks the link and page range.
 */
#include "ui/editors/text_watermark_editor.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

#include "rules/text_macros.h"
#include "ui/controls/form_rows.h"
#include "ui/editors/links_page.h"
#include "ui/editors/page_number_dialog.h"
#include "ui/editors/range_page.h"
#include "ui/editors/text_date_time_page.h"
#include "ui/editors/text_effect_page.h"
#include "ui/editors/text_general_page.h"

namespace vellora::ui {

namespace {

// The indexes follow the addPage order below: General 0, Effect 1, Range 2, Links 3.
constexpr int kRangeTab = 2;
constexpr int kLinksTab = 3;

// The macro menu's entries in order; empty strings are separators.
const QStringList& macroEntries() {
    // Built once; insertMacro wraps each name in percent signs, so "Author" becomes "%Author%".
    static const QStringList entries = {QStringLiteral("Title"),
                                        QStringLiteral("Suject"),
                                        QStringLiteral("Author"),
                                        QStringLiteral("Keywords"),
                                        QString(),
                                        QStringLiteral("PageNumber"),
                                        QString(),
                                        QStringLiteral("reg"),
                                        QStringLiteral("copyright"),
                                        QString(),
                                        QStringLiteral("Filename"),
                                        QString(),
                                        QStringLiteral("LocalDate"),
                                        QStringLiteral("LocalTime")};
    return entries;
}

}  // namespace

TextWatermarkEditor::TextWatermarkEditor(const CWatermarkData& entry, const CWatermarkList& list,
                                         int editIndex, PreviewService* previews, QWidget* parent)
    : WatermarkEditor(kTextKind, tr("Add Text Watermark"), entry, list, editIndex, previews,
                      parent),
      m_name(new QLineEdit),
      m_text(new QLineEdit),
      m_macroButton(new QPushButton(tr("Macro..."))),
      m_macros(new QMenu(tr("Macro"), this)),
      m_general(new TextGeneralPage),
      m_effect(new TextEffectPage),
      m_range(new RangePage(
          {tr("All Pages"),
           {tr("Example: 1,7,10-15,-1,-2"),
            tr("-1 stand for the last page,\n-2 stand for penultimate page,and so on.")}})),
      m_links(new LinksPage({tr("-1 stand for the last page,-2 stand for penultimate"), false})),
      m_dateTime(new TextDateTimePage) {
    auto* top = new QGroupBox(tr("Watermark Name"));
    FormRows rows(top);
    rows.add(tr("Name:"), m_name);
    rows.add(tr("Text:"), m_text, m_macroButton);
    setTopArea(top);
    // Reached with Tab, but a click leaves the focus (and the selection) in the text.
    m_macroButton->setFocusPolicy(Qt::TabFocus);
    // Empty entries become separators; every other entry becomes an action that inserts its macro
    // at the text's cursor.
    for (const QString& name : macroEntries()) {
        if (name.isEmpty()) {
            m_macros->addSeparator();
            continue;
        }
        QAction* action = m_macros->addAction(name);
        connect(action, &QAction::triggered, this, [this, name] { insertMacro(name); });
    }
    connect(m_macroButton, &QPushButton::clicked, this, [this] {
        // The menu opens at the button's top-right corner, in global coordinates.
        m_macros->popup(m_macroButton->mapToGlobal(m_macroButton->rect().topRight()));
    });

    addPage(m_general, tr("General"));
    addPage(m_effect, tr("Effect"));
    addPage(m_range, tr("Range"));
    addPage(m_links, tr("Links"));
    addPage(m_dateTime, tr("DateTime"));

    STextWM& r = record();
    m_name->setText(r.Name);
    m_text->setText(r.TextShow);
    m_general->load(r);
    m_effect->load(r);
    m_range->loadRecord(r);
    m_links->loadRecord(r);
    m_dateTime->load(r);
    m_general->store(r);  // the font actually selected, and the points of what is shown
    // Builds Text from the loaded TextShow and the record's formats, so the two agree before any
    // edit.
    storeText();

    connect(m_text, &QLineEdit::textChanged, this, [this] {
        storeText();
        recordChanged();
    });
    // The DateTime page also passes storeText, because the formats it stores feed
    // stampTextFromShown.
    bindPage(m_general, r);
    bindPage(m_effect, r);
    bindPage(m_range, r);
    bindPage(m_links, r);
    bindPage(m_dateTime, r, [this] { storeText(); });
    // Asks for the first preview; recordChanged defers the request to the event loop.
    recordChanged();
}

STextWM& TextWatermarkEditor::record() {
    // The base constructor has already set the entry's kind to text, so pText holds this editor's
    // record.
    return *entry().pText();
}

// PageNumber opens a dialog whose macro replaces the plain one, and cancelling it inserts nothing.
// Focus then returns to the text so typing continues there.
void TextWatermarkEditor::insertMacro(const QString& name) {
    QString macro = u'%' + name + u'%';
    if (name == QLatin1String("PageNumber")) {
        PageNumberDialog dialog(this);
        if (dialog.exec() != QDialog::Accepted) return;
        macro = dialog.macro();
    }
    m_text->insert(macro);
    m_text->setFocus(Qt::OtherFocusReason);
}

void TextWatermarkEditor::storeText() {
    STextWM& r = record();
    // Runs on each text edit, after DateTime changes, and at the end of checkAndStore.
    r.TextShow = m_text->text();
    r.Text = stampTextFromShown(r.TextShow, r.FormatDate, r.FormatTime);
}

// The name and text are checked before any page is written; the link and range are checked
// afterwards, from the stored record.
bool TextWatermarkEditor::checkAndStore() {
    if (!checkName(m_name)) return false;
    // Whitespace-only text counts as empty; tab -1 leaves the current page shown.
    if (m_text->text().trimmed().isEmpty()) {
        return refuse(-1, m_text, tr("Please enter Text."));
    }
    STextWM& r = record();
    m_general->store(r);
    m_effect->store(r);
    m_range->store(r);
    m_links->store(r);
    m_dateTime->store(r);
    entry().setName(m_name->text().trimmed());
    // Comes after the DateTime page stores its formats, so Text is built with the final ones.
    storeText();
    return checkLinkAndRange(linkOf(r), m_links, kLinksTab, pageSelectionOf(r), m_range, kRangeTab);
}

}  // namespace vellora::ui
