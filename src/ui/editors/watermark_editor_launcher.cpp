#include "ui/editors/watermark_editor_launcher.h"

#include <memory>

#include "ui/editors/date_time_watermark_editor.h"
#include "ui/editors/image_watermark_editor.h"
#include "ui/editors/pdf_watermark_editor.h"
#include "ui/editors/shape_watermark_editor.h"
#include "ui/editors/text_watermark_editor.h"

namespace vellora::ui {

namespace {

std::unique_ptr<WatermarkEditor> editorFor(QWidget* parent, const CWatermarkData& entry,
                                           const CWatermarkList& list, int editIndex,
                                           PreviewService* previews) {
    switch (entry.WMType) {
        case kTextKind:
            return std::make_unique<TextWatermarkEditor>(entry, list, editIndex, previews, parent);
        case kDateTimeKind:
            return std::make_unique<DateTimeWatermarkEditor>(entry, list, editIndex, previews,
                                                             parent);
        case kImageKind:
            return std::make_unique<ImageWatermarkEditor>(entry, list, editIndex, previews, parent);
        case kPdfKind:
            return std::make_unique<PdfWatermarkEditor>(entry, list, editIndex, previews, parent);
        case kShapeKind:
            return std::make_unique<ShapeWatermarkEditor>(entry, list, editIndex, previews, parent);
        default:
            return nullptr;
    }
}

}  // namespace

std::optional<EditedWatermark> editWatermark(QWidget* parent, const CWatermarkData& entry,
                                             const CWatermarkList& list, int editIndex,
                                             PreviewService& previews,
                                             const QString& thumbnailFolder) {
    std::unique_ptr<WatermarkEditor> editor = editorFor(parent, entry, list, editIndex, &previews);
    if (!editor) return std::nullopt;
    editor->setThumbnailFolder(thumbnailFolder);
    if (editor->exec() != QDialog::Accepted) return std::nullopt;
    return EditedWatermark{editor->editedEntry(), editor->thumbPath()};
}

}  // namespace vellora::ui
