#pragma once

#include <QCoreApplication>

#include "model/watermark_kind.h"
#include "ui/editors/date_time_watermark_editor.h"
#include "ui/editors/image_watermark_editor.h"
#include "ui/editors/pdf_watermark_editor.h"
#include "ui/editors/shape_watermark_editor.h"
#include "ui/editors/text_watermark_editor.h"

namespace vellora::ui {

// What the window knows of each kind: one specialisation per record type, none for anything
// else, so a kind left out here does not compile where editors are opened or actions made.
//   Editor               its editor dialog (whether the editor writes the thumbnail on OK, or
//                        the list has it made later, is the editor's own rule)
//   createText, createTip  the text and tool tip of its "New ..." action (the action's picture
//                        is the kind's picture, ModelKind<R>::picture)
template <typename R>
struct WindowKind;

template <>
struct WindowKind<STextWM> {
    using Editor = TextWatermarkEditor;
    static constexpr const char* createText =
        QT_TRANSLATE_NOOP("WatermarkListActions", "New Text Watermark");
    static constexpr const char* createTip =
        QT_TRANSLATE_NOOP("WatermarkListActions", "New Text Watermark");
};

template <>
struct WindowKind<SDateTimeWM> {
    using Editor = DateTimeWatermarkEditor;
    static constexpr const char* createText =
        QT_TRANSLATE_NOOP("WatermarkListActions", "New Dynamic DateTime Watermark");
    static constexpr const char* createTip =
        QT_TRANSLATE_NOOP("WatermarkListActions", "New Dynamic Datetime Watermark");
};

template <>
struct WindowKind<SImageWM> {
    using Editor = ImageWatermarkEditor;
    static constexpr const char* createText =
        QT_TRANSLATE_NOOP("WatermarkListActions", "New Image Watermark");
    static constexpr const char* createTip =
        QT_TRANSLATE_NOOP("WatermarkListActions", "New Image Watermark");
};

template <>
struct WindowKind<SPDFWM> {
    using Editor = PdfWatermarkEditor;
    static constexpr const char* createText =
        QT_TRANSLATE_NOOP("WatermarkListActions", "New PDF Watermark");
    static constexpr const char* createTip =
        QT_TRANSLATE_NOOP("WatermarkListActions", "New PDF Watermark");
};

template <>
struct WindowKind<SShapeWM> {
    using Editor = ShapeWatermarkEditor;
    static constexpr const char* createText =
        QT_TRANSLATE_NOOP("WatermarkListActions", "New Shape Watermark");
    static constexpr const char* createTip =
        QT_TRANSLATE_NOOP("WatermarkListActions", "New Shape Watermark");
};

}  // namespace vellora::ui
