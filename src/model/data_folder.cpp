/*
 * Builds the paths of the program's data folder and of the files and subfolders under it, each
 * derived from one stored root. The factories choose that root: the documents folder plus a fixed
 * subpath, a folder the user chose, or an explicit folder. Every root passes through
 * QDir::cleanPath, which removes redundant separators and "." or ".." parts. ensureCreated() makes
 * the images and temp folders, and mkpath creates the root along the way.
 */
#include "model/data_folder.h"

#include <QDir>
#include <QStandardPaths>

namespace vellora {

DataFolder DataFolder::standard() {
    return underDocuments(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation));
}

DataFolder DataFolder::chosenOrStandard(const QString& chosen) {
    // A relative choice is resolved against the current directory.
    return chosen.isEmpty() ? standard() : at(QDir(chosen).absolutePath());
}

DataFolder DataFolder::underDocuments(const QString& documentsFolder) {
    return DataFolder(QDir::cleanPath(documentsFolder) +
                      QStringLiteral("/Quenby Software/Watermark"));
}

DataFolder DataFolder::at(const QString& dataFolder) {
    return DataFolder(QDir::cleanPath(dataFolder));
}

QString DataFolder::imagesFolder() const {
    return dataFolder() + QStringLiteral("/Watermark_Images");
}

QString DataFolder::tempFolder() const {
    return dataFolder() + QStringLiteral("/Temp");
}

QString DataFolder::runVariablesFile() const {
    return dataFolder() + QStringLiteral("/RunVar.ini");
}

QString DataFolder::extendedSettingsFile() const {
    return dataFolder() + QStringLiteral("/Vellora.ini");
}

QString DataFolder::pageViewPicture() const {
    return imagesFolder() + QStringLiteral("/PDFView.jpg");
}

QString DataFolder::tempPdfFile() const {
    return tempFolder() + QStringLiteral("/QVTR_WATERMARK_TEMP_PDF.PDF");
}

bool DataFolder::ensureCreated() const {
    QDir dir;
    return dir.mkpath(imagesFolder()) && dir.mkpath(tempFolder());
}

}  // namespace vellora
