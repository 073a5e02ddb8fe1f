#pragma once

#include <QString>

// Environment variable naming another data folder than the user's own. Only the programs' entry
// points read it; everything below them is handed its data folder.
#define VELLORA_DATA_FOLDER_VARIABLE "VELLORA_DATA_FOLDER"

namespace vellora {

// Where the program keeps its files: "Quenby Software/Watermark/" under the user's documents
// folder, with the list and settings file "RunVar.ini", the settings it cannot hold in
// "Vellora.ini", the thumbnails in "Watermark_Images/" and scratch files in "Temp/". Paths end
// without a separator.
class DataFolder {
  public:
    // The data folder under the user's documents folder (QStandardPaths::DocumentsLocation,
    // i.e. the XDG documents folder, which follows HOME and XDG_CONFIG_HOME/user-dirs.dirs).
    static DataFolder standard();
    // The folder the user chose (an option, or VELLORA_DATA_FOLDER as a program read it), or
    // the standard one when `chosen` is empty.
    static DataFolder chosenOrStandard(const QString& chosen);
    // The data folder under an explicit documents folder (tests, tools).
    static DataFolder underDocuments(const QString& documentsFolder);
    // An explicit data folder: RunVar.ini and the other folders lie directly in it.
    static DataFolder at(const QString& dataFolder);

    // <documents>/Quenby Software/Watermark, or the folder chosen
    const QString& dataFolder() const { return m_data; }
    QString imagesFolder() const;          // <data>/Watermark_Images
    QString tempFolder() const;            // <data>/Temp
    QString runVariablesFile() const;      // <data>/RunVar.ini
    QString extendedSettingsFile() const;  // <data>/Vellora.ini
    QString pageViewPicture() const;       // <data>/Watermark_Images/PDFView.jpg
    QString tempPdfFile() const;           // <data>/Temp/QVTR_WATERMARK_TEMP_PDF.PDF

    // Creates the data, images and temp folders when missing. False when one cannot be made.
    bool ensureCreated() const;

  private:
    explicit DataFolder(const QString& data) : m_data(data) {}
    QString m_data;
};

}  // namespace vellora
