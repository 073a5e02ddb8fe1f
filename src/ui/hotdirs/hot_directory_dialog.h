#pragma once

#include <QDialog>
#include <QStringList>

#include <utility>

#include "hotdirs/hot_directory.h"
#include "model/watermark_data.h"

class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace vellora::ui {

class FormRows;

// Adds or edits one hot directory: the watched folder, where stamped files go, where originals
// and failed files go, the watermarks, a passwords file and how many documents are stamped at
// once. OK refuses, and says why, what could not be watched as it stands.
class HotDirectoryDialog : public QDialog {
    Q_OBJECT
  public:
    // `library`: the watermarks "The ticked watermarks" stands for. `otherInFolders`: the folders
    // the other hot directories watch, which this one may not watch too.
    HotDirectoryDialog(const HotDirectory& initial, const CWatermarkList& library,
                       QStringList otherInFolders, QWidget* parent = nullptr);

    HotDirectory directory() const;

  public slots:
    void accept() override;

  private:
    enum class Browse { Folder, WatermarkList, PasswordsFile };
    // An editable path and its Browse... button (named `browseName` for screen readers).
    std::pair<QLineEdit*, QPushButton*> pathField(QWidget* host, const QString& browseName,
                                                  Browse kind);
    // A row whose caption is the radio that chooses its path (named `name`).
    std::pair<QLineEdit*, QPushButton*> addChosenPath(FormRows& rows, QRadioButton* radio,
                                                      const QString& name,
                                                      const QString& browseName, Browse kind);
    // Two radios of which one is chosen; a click enables what goes with the choice.
    void makeChoice(QRadioButton* first, QRadioButton* second);
    void followChoices();

    const CWatermarkList& m_library;
    QStringList m_otherInFolders;
    QLineEdit* m_in = nullptr;
    QRadioButton* m_toFolder = nullptr;
    QRadioButton* m_inPlace = nullptr;
    QLineEdit* m_out = nullptr;
    QLineEdit* m_done = nullptr;
    QLineEdit* m_error = nullptr;
    QRadioButton* m_ticked = nullptr;
    QRadioButton* m_fromListFile = nullptr;
    QLineEdit* m_listFile = nullptr;
    QLineEdit* m_passwords = nullptr;
    QSpinBox* m_jobs = nullptr;
    QPushButton* m_browseOut = nullptr;
    QPushButton* m_browseListFile = nullptr;
};

}  // namespace vellora::ui
