#pragma once

#include <QString>

class QWidget;

namespace vellora::ui {

// The heading of a shared page: its picture and one line saying what the page is for.
QWidget* pageHeading(const QString& picture, const QString& text);

}  // namespace vellora::ui
