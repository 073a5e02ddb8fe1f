#pragma once

#include <qpdf/QPDFObjectHandle.hh>

namespace vellora {

// An affine map x' = a x + c y + e, y' = b x + d y + f (the PDF matrix [a b c d e f]).
struct Affine {
    double a = 1, b = 0, c = 0, d = 1, e = 0, f = 0;

    double mapX(double x, double y) const { return a * x + c * y + e; }
    double mapY(double x, double y) const { return b * x + d * y + f; }
    // This map followed by `then`.
    Affine followedBy(const Affine& then) const;
    Affine inverted() const;

    static Affine translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Affine scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }
    static Affine rotation(double degrees);
};

// A page as a reader shows it: the visible box (CropBox within the MediaBox), turned by /Rotate.
struct ShownPage {
    double width = 612;
    double height = 792;
    int rotation = 0;  // 0, 90, 180 or 270
    // Default user space of the visible box, llx lly urx ury.
    double llx = 0, lly = 0, urx = 612, ury = 792;
    // From shown coordinates (origin at the visible bottom-left, y up) to default user space.
    Affine toPageSpace;
};

// Reads the effective boxes and rotation of a page, inherited attributes included.
ShownPage shownPage(QPDFObjectHandle page);

// Box value normalised to llx < urx, lly < ury; false when the object is not a usable box.
bool readBox(QPDFObjectHandle box, double& llx, double& lly, double& urx, double& ury);

}  // namespace vellora
