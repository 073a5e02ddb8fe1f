/*
 * Builds a heading row: a 32 by 32 icon drawn at the widget's device pixel ratio and named by the
 * heading text, beside a word-wrapped label that takes the spare width.
 */
#include "ui/editors/page_heading.h"

#include <QHBoxLayout>
#include <QLabel>

#include "ui/controls/editor_pictures.h"

namespace vellora::ui {

QWidget* pageHeading(const QString& picture, const QString& text) {
    auto* heading = new QWidget;
    auto* layout = new QHBoxLayout(heading);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* icon = new QLabel;
    icon->setPixmap(editorIcon(picture).pixmap(QSize(32, 32), heading->devicePixelRatioF()));
    icon->setAccessibleName(text);
    auto* line = new QLabel(text);
    line->setWordWrap(true);
    layout->addWidget(icon);
    layout->addWidget(line, 1);
    return heading;
}

}  // namespace vellora::ui
