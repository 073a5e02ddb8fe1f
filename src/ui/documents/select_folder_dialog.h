#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;

namespace vellora::ui {

// "Select Folder": the folder to search for PDF documents, whether to include its subfolders,
// and the file name filter ("*.pdf" unless the user types another; completed so that it names
// PDF files). OK asks before the search starts. Always starts empty, unchecked and "*.pdf".
class SelectFolderDialog : public QDialog {
    Q_OBJECT
  public:
    explicit SelectFolderDialog(QWidget* parent = nullptr);

    // The chosen folder, ending with "/".
    QString folder() const;
    bool includeSubfolders() const;
    QString filter() const;

    // Sets the folder as the folder browser would (tests and callers that know it already).
    void setFolder(const QString& folder);

  public slots:
    void accept() override;
    void browse();

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void completeFilter();

    QLineEdit* m_folderField;
    QCheckBox* m_subfolders;
    QComboBox* m_filter;
};

}  // namespace vellora::ui
