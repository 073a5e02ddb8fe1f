/*
 * Opens the modal editor that matches the kind of a watermark entry and hands back the edited copy
 * and its thumbnail path. The editor type for each record kind comes from the WindowKind
 * specialisations. A record that is not a kind record gets no editor, and the caller receives
 * std::nullopt.
 */
#include "ui/editors/watermark_editor_launcher.h"

#include <memory>

#include "ui/editors/watermark_kind_editors.h"

namespace vellora::ui {

namespace {

std::unique_ptr<WatermarkEditor> editorFor(QWidget* parent, const CWatermarkData& entry,
                                           const CWatermarkList& list, int editIndex,
                                           PreviewService* previews) {
    // The visit runs on the record the entry holds, so the editor chosen always matches the
    // alternative that is stored.
    return std::visit(
        [&](const auto& r) -> std::unique_ptr<WatermarkEditor> {
            if constexpr (kIsKindRecord<decltype(r)>) {
                using Editor = typename WindowKind<std::decay_t<decltype(r)>>::Editor;
                return std::make_unique<Editor>(entry, list, editIndex, previews, parent);
            } else {
                // Any alternative that fails kIsKindRecord ends here, and editWatermark turns it
                // into std::nullopt.
                return nullptr;
            }
        },
        entry.record);
}

}  // namespace

std::optional<EditedWatermark> editWatermark(QWidget* parent, const CWatermarkData& entry,
                                             const CWatermarkList& list, int editIndex,
                                             PreviewService& previews,
                                             const QString& thumbnailFolder) {
    std::unique_ptr<WatermarkEditor> editor = editorFor(parent, entry, list, editIndex, &previews);
    if (!editor) return std::nullopt;
    editor->setThumbnailFolder(thumbnailFolder);
    // The result is read while the editor still exists; the unique_ptr destroys the dialog when
    // the function returns.
    if (editor->exec() != QDialog::Accepted) return std::nullopt;
    return EditedWatermark{editor->editedEntry(), editor->thumbPath()};
}

}  // namespace vellora::ui
