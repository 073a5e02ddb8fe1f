#pragma once

#include <QString>

namespace vellora {

// Where the program keeps its files: "Quenby Software/Watermark/" under the user's documents
// folder, with the list and settings file "RunVar.ini", the thumbnails in "Watermark_Images/"
// and scratch files in "Temp/". Paths end without a separator.
class DataFolder {
  public:
    // The data folder under the user's documents folder (QStandardPaths::DocumentsLocation, i.e.
    // the XDG documents folder, which follows HOME and XDG_CONFIG_HOME/user-dirs.dirs).
    static DataFolder standard();
    // The data folder under an explicit documents folder (tests, tools).
    static DataFolder underDocuments(const QString& documentsFolder);

    const QString& documentsFolder() const { return m_documents; }
    QString dataFolder() const;        // <documents>/Quenby Software/Watermark
    QString imagesFolder() const;      // <data>/Watermark_Images
    QString tempFolder() const;        // <data>/Temp
    QString runVariablesFile() const;  // <data>/RunVar.ini
    QString pageViewPicture() const;   // <data>/Watermark_Images/PDFView.jpg
    QString tempPdfFile() const;       // <data>/Temp/QVTR_WATERMARK_TEMP_PDF.PDF

    // Creates the data, images and temp folders when missing. False when one cannot be made.
    bool ensureCreated() const;

  private:
    explicit DataFolder(const QString& documents) : m_documents(documents) {}
    QString m_documents;
};

}  // namespace vellora
