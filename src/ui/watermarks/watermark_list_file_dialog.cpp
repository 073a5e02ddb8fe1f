/*
 * Runs one modal file dialog for the watermark list's Import or Export and hands back the chosen
 * path, or an empty string when the user cancels or no file is selected.
 */
#include "ui/watermarks/watermark_list_file_dialog.h"

#include <QCoreApplication>

namespace vellora::ui {

QString askWatermarkListFile(QWidget* parent, QFileDialog::AcceptMode mode) {
    const bool saving = mode == QFileDialog::AcceptSave;
    QFileDialog dialog(parent, saving
                                   ? QCoreApplication::translate("WatermarkListFileDialog",
                                                                 "Export checked watermark list")
                                   : QCoreApplication::translate("WatermarkListFileDialog",
                                                                 "Import checked watermark list"));
    dialog.setAcceptMode(mode);
    // Saving may name a file that does not exist yet, while opening accepts only a file that
    // already exists.
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QCoreApplication::translate("WatermarkListFileDialog",
                                                     "Watermark List Flies(*.wlis) (*.wlis)"));
    // A file name typed without an extension gets ".wlis" appended.
    dialog.setDefaultSuffix(QStringLiteral("wlis"));
    if (saving) dialog.selectFile(QStringLiteral("New Watermark List.wlis"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace vellora::ui
