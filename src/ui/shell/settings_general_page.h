#pragma once

#include <QWidget>

#include "shell/settings.h"

class QAbstractButton;
class QButtonGroup;
class QCheckBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace vellora::ui {

class NumberEdit;
class PageRangeEdit;
class ReadOnlyPathEdit;

// The General page of the settings sheet: which pages get watermarks, the page scaling with the
// scaled page's position, and the backup of the original files.
class SettingsGeneralPage : public QWidget {
    Q_OBJECT
  public:
    explicit SettingsGeneralPage(const SSetting& settings, QWidget* parent = nullptr);

    // Writes the controls into the record. A radio group without a checked button leaves its
    // field as it is.
    void writeInto(SSetting& settings) const;
    // "Page No." is chosen and the page list is blank.
    bool pageListMissing() const;
    // False, after saying "Please enter Page No." and putting the focus into the page list,
    // while "Page No." is chosen with a blank list.
    bool checkPageList();

  signals:
    void changed();

  private:
    void applyEnableRules();
    void browseBackupFolder();

    QButtonGroup* m_range = nullptr;      // all, odd, even
    QButtonGroup* m_rangeList = nullptr;  // all pages, page list
    QRadioButton* m_pageNumbers = nullptr;
    PageRangeEdit* m_pageList = nullptr;
    QCheckBox* m_scale = nullptr;
    QLabel* m_scaleBefore = nullptr;
    QLabel* m_scaleAfter = nullptr;
    NumberEdit* m_scalePercent = nullptr;
    QButtonGroup* m_position = nullptr;
    QCheckBox* m_backup = nullptr;
    QButtonGroup* m_backupPlace = nullptr;
    QRadioButton* m_backupToFolder = nullptr;
    ReadOnlyPathEdit* m_backupFolder = nullptr;
    QPushButton* m_browse = nullptr;
};

}  // namespace vellora::ui
