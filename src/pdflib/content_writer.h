#pragma once

#include "page_geometry.h"

#include <string>
#include <string_view>

namespace vellora {

// How a closed path is painted.
enum class PaintMode { Outline, Fill, FillAndOutline };

// A number as it may be written into a PDF: not a number and the infinities become 0, and the
// magnitude is held far inside the range a reader takes as a real. The last guard of every number
// written, whatever reached this far.
double writableNumber(double value);

// Appends PDF content-stream operators to a string. Numbers are written compactly.
class ContentWriter {
  public:
    explicit ContentWriter(std::string& out) : m_out(out) {}

    ContentWriter& number(double value);
    ContentWriter& op(std::string_view text);  // an operator or name, followed by a blank
    // A literal string: shorter than hex for text, bytes kept as they are but for the few a
    // literal string must escape.
    ContentWriter& literalString(std::string_view bytes);
    ContentWriter& matrix(const Affine& m);  // "a b c d e f cm"

    ContentWriter& fillRgb(double r, double g, double b);
    ContentWriter& strokeRgb(double r, double g, double b);
    ContentWriter& lineWidth(double width);
    ContentWriter& dash(double dash, double gap);

    // Paths; painted afterwards with paint().
    ContentWriter& moveTo(double x, double y);
    ContentWriter& lineTo(double x, double y);
    ContentWriter& curveTo(double x1, double y1, double x2, double y2, double x3, double y3);
    ContentWriter& rectangle(double x, double y, double w, double h);
    ContentWriter& roundedRectangle(double left, double bottom, double w, double h, double radius);
    ContentWriter& ellipse(double cx, double cy, double rx, double ry);
    ContentWriter& paint(PaintMode mode);

  private:
    std::string& m_out;
};

}  // namespace vellora
