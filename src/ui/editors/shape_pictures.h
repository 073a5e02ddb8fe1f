#pragma once

#include <QIcon>
#include <QSize>
#include <QString>

namespace vellora::ui {

// The pictures of the shape editor's lists, drawn by the program at 1x and 2x.
inline constexpr QSize kShapePictureSize{55, 16};

// The line widths of the "Style:" entries, in pixels (and points of line weight).
inline constexpr int kLineWidths[] = {1, 2, 4, 6, 8, 12};

// 0 a filled box, 1 an empty box.
QIcon fillModePicture(int mode);
// A line of a width, labelled with its width followed by "px".
QIcon lineWidthPicture(int width);
// 0 solid, 1 short dashes, 2 long dashes, 3 dash-dot, 4 dash-dot-dot.
QIcon dashPicture(int pattern);

// What screen readers say for each entry.
QString fillModeName(int mode);
QString dashName(int pattern);

}  // namespace vellora::ui
