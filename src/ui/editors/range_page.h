#pragma once

#include <QString>
#include <QWidget>

class QButtonGroup;
class QLabel;
class QRadioButton;

namespace vellora::ui {

class PageRangeEdit;

// The pages of the documents a watermark goes on, as its record keeps them.
struct PageSelection {
    int parity = 0;  // PageRGSel: 0 all, 1 odd, 2 even
    int onList = 0;  // PageOnSel: 0 all pages, 1 the listed pages
    QString list;    // PageNum
};

// The texts that differ between the kinds' copies of the page.
struct RangePageTexts {
    QString allPages;  // the second "all" radio: "All Pages" or "All pages"
    QStringList hints;
};

// The "Range" page every kind has: parity, and all pages or a page list.
class RangePage : public QWidget {
    Q_OBJECT
  public:
    explicit RangePage(const RangePageTexts& texts, QWidget* parent = nullptr);

    void load(const PageSelection& selection);
    // The radios that are checked (the given values where none is) and the list as typed.
    PageSelection value(const PageSelection& before) const;

    PageRangeEdit* listEdit() const { return m_list; }
    QRadioButton* parityButton(int parity) const { return m_parity[parity]; }
    QRadioButton* allPagesButton() const { return m_all; }
    QRadioButton* pageListButton() const { return m_listed; }

  signals:
    void changed();

  private:
    void applyEnabling();

    QRadioButton* m_parity[3];
    QRadioButton* m_all;
    QRadioButton* m_listed;
    PageRangeEdit* m_list;
    QButtonGroup* m_parityGroup;
    QButtonGroup* m_listGroup;
    QList<QLabel*> m_hints;
};

template <class Record>
PageSelection pageSelectionOf(const Record& r) {
    return {r.PageRGSel, r.PageOnSel, r.PageNum};
}

template <class Record>
void storePageSelection(const PageSelection& s, Record& r) {
    r.PageRGSel = s.parity;
    r.PageOnSel = s.onList;
    r.PageNum = s.list;
}

}  // namespace vellora::ui
