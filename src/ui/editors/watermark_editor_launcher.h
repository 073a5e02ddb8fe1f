#pragma once

#include <QString>

#include <optional>

#include "model/watermark_data.h"

class QWidget;

namespace vellora {
class PreviewService;
}

namespace vellora::ui {

struct EditedWatermark {
    CWatermarkData entry;  // the edited copy: kind record filled, WMName = its Name
    QString thumbPath;     // shape and PDF editors: the thumbnail written on OK; else empty
};

// Opens the editor of the entry's kind modally on a copy of entry. list is the library (default
// names and the name check, without regard to case); editIndex is entry's index in list, or -1
// when creating or copying. std::nullopt on Cancel (nothing changed anywhere), and for an entry
// of no kind. Shape and PDF editors write the thumbnail into thumbnailFolder (the images folder
// of the window's data folder) before they return.
std::optional<EditedWatermark> editWatermark(QWidget* parent, const CWatermarkData& entry,
                                             const CWatermarkList& list, int editIndex,
                                             PreviewService& previews,
                                             const QString& thumbnailFolder);

}  // namespace vellora::ui
