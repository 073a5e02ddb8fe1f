#pragma once

#include <qpdf/QPDFObjectHandle.hh>

#include <vector>

namespace vellora {

// How a document opens at its destination page.
enum class OpenView {
    Position,  // XYZ: (left, top) in view, at the zoom
    Fit,       // the whole page
    ZoomOnly,  // XYZ: at the zoom, position unchanged
    FitWidth,  // FitH: the page's width, `top` at the top
    FitBox,    // FitR: the box left, bottom, right, top
};

// The view of the library's destination types 0..4; others keep the position (ZoomOnly).
OpenView openViewOf(int type);

// The destination array for the document's /OpenAction. Zoom in percent; 0 or less keeps the
// reader's zoom.
std::vector<QPDFObjectHandle> openDestination(QPDFObjectHandle page, double zoom, OpenView view,
                                              double a, double b, double c, double d);

}  // namespace vellora
