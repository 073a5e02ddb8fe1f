#pragma once

#include <QString>
#include <QWidget>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QToolButton;

namespace vellora::ui {

class NumberEdit;
class NumericComboBox;

// The link a watermark carries, as its record keeps it.
struct LinkSettings {
    int apply = 0;       // AppLink
    int kind = 0;        // LinkSel: 0 web address, 1 page of the document, 2 page of another PDF
    QString web;         // LinkWeb
    int page = 1;        // LinkPage
    int pageEntry = -1;  // LinkPageCBSel: -1 typed page, 0 next, 1 previous, 2 last page
    QString pdfPath;     // LinkPDFPath
    int otherPage = 0;   // LinkOtherPage
    int border = 0;      // LinkBorder
};

// What differs between the kinds' copies of the page.
struct LinksPageTexts {
    QString pageHint;        // under the page list of the same document
    bool typedPath = false;  // the other PDF's path may be typed, not only chosen
};

// The "Links" page of the text, image and shape kinds.
class LinksPage : public QWidget {
    Q_OBJECT
  public:
    explicit LinksPage(const LinksPageTexts& texts, QWidget* parent = nullptr);

    void load(const LinkSettings& link);
    LinkSettings value(const LinkSettings& before) const;

    QGroupBox* applyLink() const { return m_apply; }
    QRadioButton* kindButton(int kind) const;
    QLineEdit* urlEdit() const { return m_url; }
    NumericComboBox* pageList() const { return m_page; }
    QLineEdit* pathEdit() const { return m_path; }
    QToolButton* browseButton() const { return m_browse; }
    NumberEdit* otherPageEdit() const { return m_otherPage; }
    QCheckBox* borderCheck() const { return m_border; }

  signals:
    void changed();

  private:
    void applyEnabling();
    void browse();

    QGroupBox* m_apply;
    QButtonGroup* m_kinds;
    QLineEdit* m_url;
    QLabel* m_urlHint;
    QLabel* m_pageLabel;
    NumericComboBox* m_page;
    QLabel* m_pageHint;
    QLineEdit* m_path;
    QToolButton* m_browse;
    QLabel* m_otherPageLabel;
    NumberEdit* m_otherPage;
    QCheckBox* m_border;
};

template <class Record>
LinkSettings linkOf(const Record& r) {
    return {r.AppLink,       r.LinkSel,     r.LinkWeb,       r.LinkPage,
            r.LinkPageCBSel, r.LinkPDFPath, r.LinkOtherPage, r.LinkBorder};
}

template <class Record>
void storeLink(const LinkSettings& l, Record& r) {
    r.AppLink = l.apply;
    r.LinkSel = l.kind;
    r.LinkWeb = l.web;
    r.LinkPage = l.page;
    r.LinkPageCBSel = l.pageEntry;
    r.LinkPDFPath = l.pdfPath;
    r.LinkOtherPage = l.otherPage;
    r.LinkBorder = l.border;
}

}  // namespace vellora::ui
