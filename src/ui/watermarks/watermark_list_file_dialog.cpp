#include "ui/watermarks/watermark_list_file_dialog.h"

namespace vellora::ui {

QString askWatermarkListFile(QWidget* parent, QFileDialog::AcceptMode mode) {
    const bool saving = mode == QFileDialog::AcceptSave;
    QFileDialog dialog(parent, saving ? QStringLiteral("Export checked watermark list")
                                      : QStringLiteral("Import checked watermark list"));
    dialog.setAcceptMode(mode);
    dialog.setFileMode(saving ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setNameFilter(QStringLiteral("Watermark List Flies(*.wlis) (*.wlis)"));
    dialog.setDefaultSuffix(QStringLiteral("wlis"));
    if (saving) dialog.selectFile(QStringLiteral("New Watermark List.wlis"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().constFirst();
}

}  // namespace vellora::ui
