#pragma once

#include <QWidget>

#include "settings/extended_settings.h"
#include "settings/settings.h"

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
// scaled page's position, the backup of the original files, whether signed documents may be
// stamped at the cost of their signatures, and whether a watermark stamped again replaces itself.
class SettingsGeneralPage : public QWidget {
    Q_OBJECT
  public:
    SettingsGeneralPage(const SSetting& settings, const ExtendedSettings& extended,
                        QWidget* parent = nullptr);

    // Writes the controls into the records. A radio group without a checked button leaves its
    // field as it is.
    void writeInto(SSetting& settings, ExtendedSettings& extended) const;
    // "Page No." is chosen with a blank page list, the pages are to be scaled to a size that is
    // not above 0 %, or backups are to go to a folder that has not been chosen.
    bool hasRefusedEntry() const;
    // False, after saying what is wrong and putting the focus into the control to mend, while
    // hasRefusedEntry() holds.
    bool checkEntries();

  signals:
    void changed();

  private:
    void applyEnableRules();
    void browseBackupFolder();
    bool pageListMissing() const;
    bool scaleUnusable() const;
    bool backupFolderMissing() const;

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
    QCheckBox* m_breakSignatures = nullptr;
    QCheckBox* m_replaceSameName = nullptr;
};

}  // namespace vellora::ui
