#pragma once

#include <QWidget>

#include "model/watermark_records.h"

class QButtonGroup;
class QCheckBox;
class QLabel;
class QRadioButton;

namespace vellora::ui {

class OpacitySlider;
class PageRangeEdit;
class SizedPlacement;

// The PDF kind's "General" page: which source pages, opacity, behind the page, size or fit and
// placement.
class PdfGeneralPage : public QWidget {
    Q_OBJECT
  public:
    explicit PdfGeneralPage(QWidget* parent = nullptr);

    void load(const SPDFWM& r);
    // Also rebuilds the source page list from the choice and the record's page count.
    void store(SPDFWM& r) const;

    QRadioButton* chosenPagesButton() const { return m_chosen; }
    QRadioButton* allPagesButton() const { return m_all; }
    PageRangeEdit* sourcePages() const { return m_pages; }
    OpacitySlider* opacity() const { return m_opacity; }
    QCheckBox* backgroundCheck() const { return m_background; }
    SizedPlacement* sizedPlacement() const { return m_sized; }

  signals:
    void changed();

  private:
    void applyEnabling();

    QRadioButton* m_chosen;
    QRadioButton* m_all;
    QButtonGroup* m_choice;
    PageRangeEdit* m_pages;
    QLabel* m_hint;
    OpacitySlider* m_opacity;
    QCheckBox* m_background;
    SizedPlacement* m_sized;
    bool m_loading = false;
};

}  // namespace vellora::ui
