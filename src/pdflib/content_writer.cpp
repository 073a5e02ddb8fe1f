/*
 * Appends PDF content-stream operators as text to a caller's string: each operand and operator is
 * followed by a blank, and the operators that end a step (cm, f, B, S) by a newline. Every number
 * passes through number(), so the shape helpers only compute coordinates and chain calls; the
 * paths they build are painted only when paint() is called.
 */
#include "content_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>

namespace vellora {

namespace {
// Control point distance of a cubic Bezier quarter circle.
constexpr double kKappa = 0.5522847498;
// Far beyond any page (14,400 units at most), well inside what readers take as a real.
constexpr double kLargestNumber = 1e9;
}  // namespace

// Not-a-number and the infinities become 0; all else is held to ±1e9, so 5e12 is written as
// 1000000000.
double writableNumber(double value) {
    if (!std::isfinite(value)) return 0;
    return std::clamp(value, -kLargestNumber, kLargestNumber);
}

ContentWriter& ContentWriter::number(double value) {
    value = writableNumber(value);
    // Four decimals are far below a device pixel; trailing zeros dropped.
    double rounded = std::round(value * 10000.0) / 10000.0;
    if (rounded == 0) rounded = 0;  // no "-0"
    char buffer[64];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, 4);
    // Trailing zeros, then a bare point, are cut: 2.5000 gives 2.5, and 3.0000 gives 3.
    char* end = result.ptr;
    while (end > buffer && end[-1] == '0') --end;
    if (end > buffer && end[-1] == '.') --end;
    m_out.append(buffer, end);
    m_out.push_back(' ');
    return *this;
}

ContentWriter& ContentWriter::op(std::string_view text) {
    m_out.append(text);
    // Text ending in a newline needs no blank; an empty text still adds one.
    if (text.empty() || text.back() != '\n') m_out.push_back(' ');
    return *this;
}

ContentWriter& ContentWriter::literalString(std::string_view bytes) {
    m_out.push_back('(');
    for (char c : bytes) {
        switch (c) {
            case '(':
            case ')':
            case '\\':
                m_out.push_back('\\');
                m_out.push_back(c);
                break;
            case '\r':
                m_out.append("\\r");
                break;
            case '\n':
                m_out.append("\\n");
                break;
            default:
                m_out.push_back(c);
        }
    }
    m_out.append(") ");
    return *this;
}

ContentWriter& ContentWriter::matrix(const Affine& m) {
    number(m.a).number(m.b).number(m.c).number(m.d).number(m.e).number(m.f);
    return op("cm\n");
}

ContentWriter& ContentWriter::fillRgb(double r, double g, double b) {
    return number(r).number(g).number(b).op("rg");
}

ContentWriter& ContentWriter::strokeRgb(double r, double g, double b) {
    return number(r).number(g).number(b).op("RG");
}

ContentWriter& ContentWriter::lineWidth(double width) {
    return number(width).op("w");
}

ContentWriter& ContentWriter::dash(double dash, double gap) {
    if (dash <= 0 && gap <= 0) return op("[] 0 d");
    m_out.push_back('[');
    // Negative lengths are written as 0, and the blank that number() leaves is overwritten by the
    // closing bracket: dash(3, 2) gives [3 2] 0 d.
    number(std::max(dash, 0.0)).number(std::max(gap, 0.0));
    m_out.back() = ']';
    return op(" 0 d");
}

ContentWriter& ContentWriter::moveTo(double x, double y) {
    return number(x).number(y).op("m");
}

ContentWriter& ContentWriter::lineTo(double x, double y) {
    return number(x).number(y).op("l");
}

ContentWriter& ContentWriter::curveTo(double x1, double y1, double x2, double y2, double x3,
                                      double y3) {
    return number(x1).number(y1).number(x2).number(y2).number(x3).number(y3).op("c");
}

ContentWriter& ContentWriter::rectangle(double x, double y, double w, double h) {
    return number(x).number(y).number(w).number(h).op("re");
}

ContentWriter& ContentWriter::roundedRectangle(double left, double bottom, double w, double h,
                                               double radius) {
    // The radius lies between 0 and half the shorter side, so opposite corners at most meet: w
    // 100, h 40, radius 30 gives r 20. A radius of 0 or less draws a plain rectangle.
    const double r = std::clamp(radius, 0.0, std::min(std::fabs(w), std::fabs(h)) / 2);
    if (r <= 0) return rectangle(left, bottom, w, h);
    // The path runs counterclockwise for positive w and h, starting where the bottom edge leaves
    // the bottom-left corner; each corner's control points lie k from its end points.
    const double right = left + w, top = bottom + h, k = r * kKappa;
    moveTo(left + r, bottom);
    lineTo(right - r, bottom);
    curveTo(right - r + k, bottom, right, bottom + r - k, right, bottom + r);
    lineTo(right, top - r);
    curveTo(right, top - r + k, right - r + k, top, right - r, top);
    lineTo(left + r, top);
    curveTo(left + r - k, top, left, top - r + k, left, top - r);
    lineTo(left, bottom + r);
    curveTo(left, bottom + r - k, left + r - k, bottom, left + r, bottom);
    return op("h");
}

ContentWriter& ContentWriter::ellipse(double cx, double cy, double rx, double ry) {
    // Four quarter arcs run counterclockwise from the rightmost point, with control points kKappa
    // times the radius from their ends.
    const double kx = rx * kKappa, ky = ry * kKappa;
    moveTo(cx + rx, cy);
    curveTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
    curveTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
    curveTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
    curveTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
    return op("h");
}

ContentWriter& ContentWriter::paint(PaintMode mode) {
    switch (mode) {
        case PaintMode::Fill:
            return op("f\n");
        case PaintMode::FillAndOutline:
            return op("B\n");
        case PaintMode::Outline:
            break;
    }
    // Outline, and any value outside the three, paints with S.
    return op("S\n");
}

}  // namespace vellora
