/*
 * Turns the library's integer destination type into an OpenView, then builds the explicit
 * destination array for /OpenAction: the page, a fit name, and the numbers that fit takes from the
 * zoom and the four coordinates a, b, c, d.
 */
#include "open_action.h"

namespace vellora {

// Type 2 has no case of its own, so it falls to the default with every other value and gives
// ZoomOnly.
OpenView openViewOf(int type) {
    switch (type) {
        case 0:
            return OpenView::Position;
        case 1:
            return OpenView::Fit;
        case 3:
            return OpenView::FitWidth;
        case 4:
            return OpenView::FitBox;
        default:
            return OpenView::ZoomOnly;
    }
}

std::vector<QPDFObjectHandle> openDestination(QPDFObjectHandle page, double zoom, OpenView view,
                                              double a, double b, double c, double d) {
    using H = QPDFObjectHandle;
    // Percent becomes the PDF scale factor with four decimals, e.g. 150 → 1.5. Zero, negative or
    // NaN zoom fails the test and becomes null, which keeps the reader's zoom.
    const H z = zoom > 0 ? H::newReal(zoom / 100.0, 4) : H::newNull();
    std::vector<H> dest{page};
    switch (view) {
        case OpenView::Position:
            dest.insert(dest.end(), {H::newName("/XYZ"), H::newReal(a, 4), H::newReal(b, 4), z});
            break;
        case OpenView::Fit:
            dest.push_back(H::newName("/Fit"));
            break;
        case OpenView::FitWidth:
            // Only b, the top, is used here; a, c and d are ignored.
            dest.insert(dest.end(), {H::newName("/FitH"), H::newReal(b, 4)});
            break;
        case OpenView::FitBox:
            // a, b, c, d go out as left, bottom, right, top in the order given, without
            // reordering.
            dest.insert(dest.end(), {H::newName("/FitR"), H::newReal(a, 4), H::newReal(b, 4),
                                     H::newReal(c, 4), H::newReal(d, 4)});
            break;
        case OpenView::ZoomOnly:
            // Null left and top keep the reader's current position, so only the zoom changes.
            dest.insert(dest.end(), {H::newName("/XYZ"), H::newNull(), H::newNull(), z});
            break;
    }
    return dest;
}

}  // namespace vellora
