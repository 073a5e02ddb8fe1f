/*
 * Holds the settings for the next drawing and turns each drawing call into operators in a fresh
 * operation on the selected page's canvas. Each drawing runs begin, then its own operators, then
 * end. When a watermark mark is set, begin opens its marked sequence; it then writes q and, for
 * transparency above 0, a gs naming the document's graphics state for that level. end writes Q and
 * closes the marked sequence. Fonts, XObjects, graphics states and the watermark group are named
 * through the canvas, so a page lists each object once.
 */
#include "page_drawing.h"

#include "watermark_mark.h"

#include <algorithm>
#include <cmath>

namespace vellora {

namespace {

// NaN and infinities become 0; finite values are clamped to 0..1, e.g. 1.4 → 1 and -0.2 → 0.
double unit(double v) {
    return std::isfinite(v) ? std::clamp(v, 0.0, 1.0) : 0.0;
}

Rgb held(const Rgb& colour) {
    return {unit(colour.r), unit(colour.g), unit(colour.b)};
}

}  // namespace

// 1 gives Fill and 2 gives FillAndOutline; anything else, 0 included, gives Outline.
PaintMode paintModeOf(int options) {
    if (options == 1) return PaintMode::Fill;
    return options == 2 ? PaintMode::FillAndOutline : PaintMode::Outline;
}

bool PageDrawing::setTransparency(int transparency) {
    // Clamped to 0..100, e.g. 150 → 100; the call is always taken.
    m_state.transparency = std::clamp(transparency, 0, 100);
    return true;
}

bool PageDrawing::setLineWidth(double width) {
    // Negative widths become 0; non-finite widths fall back to the default of 1.
    m_state.lineWidth = std::isfinite(width) ? std::max(width, 0.0) : 1.0;
    return true;
}

bool PageDrawing::setLineDash(double dash, double gap) {
    // Non-finite values become 0; finite values, negatives included, are kept as given.
    m_state.dash = std::isfinite(dash) ? dash : 0;
    m_state.gap = std::isfinite(gap) ? gap : 0;
    return true;
}

bool PageDrawing::setLineColor(const Rgb& colour) {
    m_state.line = held(colour);
    return true;
}

bool PageDrawing::setFillColor(const Rgb& colour) {
    m_state.fill = held(colour);
    return true;
}

bool PageDrawing::setTextColor(const Rgb& colour) {
    m_state.text = held(colour);
    return true;
}

bool PageDrawing::setTextSize(double size) {
    // The one setter that can refuse. Zero, negatives and NaN fail the first test, infinity fails
    // the second; all of these leave the size unchanged.
    if (!(size > 0) || !std::isfinite(size)) return false;
    m_state.textSize = size;
    return true;
}

bool PageDrawing::setUnderline(bool underline) {
    m_state.underline = underline;
    return true;
}

std::string* PageDrawing::begin(PdfDocument& doc, PageCanvas*& canvasOut) const {
    QPDFObjectHandle page = doc.selectedPage();
    // Without a page dictionary nothing is added to any canvas, and canvasOut is left as it was.
    if (!page.isDictionary()) return nullptr;
    PageCanvas& canvas = doc.canvas(page);
    canvasOut = &canvas;
    std::string& out = canvas.newOperation();
    const WatermarkMark& mark = doc.watermarkMark();
    if (mark.isSet()) {
        // The watermark group is listed under /Properties as /Vwb (behind) or /Vw. Its opening
        // goes before q, so the marked sequence encloses the whole q/Q pair.
        const std::string group = canvas.resourceName(
            "/Properties", doc.watermarkGroup(mark.behind), mark.behind ? "/Vwb" : "/Vw");
        out += markedSequenceOpening(mark, group);
    }
    ContentWriter w(out);
    w.op("q");
    // Opaque drawing writes no gs, so it adds no ExtGState resource. For example, 30 gives the
    // preferred name /Vg30.
    if (m_state.transparency > 0) {
        QPDFObjectHandle gs = doc.transparencyState(m_state.transparency);
        const std::string name = canvas.resourceName(
            "/ExtGState", gs, "/Vg" + std::to_string(std::clamp(m_state.transparency, 0, 100)));
        w.op(name).op("gs");
    }
    return &out;
}

void PageDrawing::end(const PdfDocument& doc, std::string& out) {
    // end checks the mark anew, so the closing matches begin's opening only while the mark has not
    // changed in between.
    out += "Q\n";
    if (doc.watermarkMark().isSet()) out += kMarkedSequenceClosing;
}

std::string* PageDrawing::beginShape(PdfDocument& doc) const {
    PageCanvas* canvas = nullptr;
    std::string* out = begin(doc, canvas);
    if (out == nullptr) return nullptr;
    // These settings are set after begin's q, so they end with the operation's Q and never reach
    // later drawings.
    ContentWriter(*out)
        .strokeRgb(m_state.line.r, m_state.line.g, m_state.line.b)
        .fillRgb(m_state.fill.r, m_state.fill.g, m_state.fill.b)
        .lineWidth(m_state.lineWidth)
        .dash(m_state.dash, m_state.gap);
    return out;
}

bool PageDrawing::text(PdfDocument& doc, int fontId, PdfDocument::FontEntry& font, double left,
                       double baseline, double angle, const QString& text) {
    PageCanvas* canvas = nullptr;
    std::string* out = begin(doc, canvas);
    if (out == nullptr) return false;
    const double size = m_state.textSize;
    const std::string name =
        canvas->resourceName("/Font", font.dictionary, "/Vf" + doc.resourceNumber(fontId));
    // The glyphs are rotated about the origin, then moved to (left, baseline), so text turns about
    // its start point. For example, angle 90 gives a=0, b=1, c=-1, d=0, e=left, f=baseline.
    const Affine tm = Affine::rotation(angle).followedBy(Affine::translation(left, baseline));
    ContentWriter w(*out);
    w.fillRgb(m_state.text.r, m_state.text.g, m_state.text.b);
    w.op("BT").op(name).number(size).op("Tf");
    w.number(tm.a).number(tm.b).number(tm.c).number(tm.d).number(tm.e).number(tm.f).op("Tm\n");
    // The text itself is an operation of its own: when only the text differs from page to page
    // (a page number), everything before it is the same on those pages and can be one stream
    // that they all share. Content streams of a page join into one, so the split is invisible.
    std::string& shownText = canvas->newOperation();
    // shownText is a second operation on the same layer. The q, gs, colour, BT, Tf and Tm left
    // open in *out are closed only by this operation's Q, because end runs on shownText alone.
    ContentWriter shown(shownText);
    // ET closes the text object before any underline is drawn, since path operators are not
    // allowed inside BT/ET.
    shown.literalString(font.font->encode(text)).op("Tj").op("ET");
    if (m_state.underline) {
        const double thickness = font.font->underlineThickness(size);
        const double below = font.font->underlinePosition(size);
        // cm with the text matrix makes the underline turn with the text. The bar runs from 0 to
        // the text width, centred on -below, and is filled in the text colour set by rg above.
        shown.matrix(tm)
            .rectangle(0, -below - thickness / 2, font.font->textWidth(text, size), thickness)
            .op("f");
    }
    end(doc, shownText);
    return true;
}

bool PageDrawing::line(PdfDocument& doc, double x1, double y1, double x2, double y2) {
    std::string* out = beginShape(doc);
    if (out == nullptr) return false;
    // Stroked only, so the fill colour set for the shape goes unused.
    ContentWriter(*out).moveTo(x1, y1).lineTo(x2, y2).op("S");
    end(doc, *out);
    return true;
}

bool PageDrawing::roundedBox(PdfDocument& doc, double left, double top, double width, double height,
                             double radius, PaintMode mode) {
    std::string* out = beginShape(doc);
    if (out == nullptr) return false;
    // The caller gives the top; the rectangle takes its bottom edge, e.g. top 700 and height 100 →
    // 600.
    ContentWriter(*out).roundedRectangle(left, top - height, width, height, radius).paint(mode);
    end(doc, *out);
    return true;
}

bool PageDrawing::ellipse(PdfDocument& doc, double x, double y, double width, double height,
                          PaintMode mode) {
    std::string* out = beginShape(doc);
    if (out == nullptr) return false;
    // The ellipse takes radii, so the full width and height are halved.
    ContentWriter(*out).ellipse(x, y, width / 2, height / 2).paint(mode);
    end(doc, *out);
    return true;
}

template <typename Object>
bool PageDrawing::xobject(PdfDocument& doc, const Object& object, const char* prefix, int id,
                          const Affine& matrix) const {
    PageCanvas* canvas = nullptr;
    std::string* out = begin(doc, canvas);
    if (out == nullptr) return false;
    // The object is asked for only after begin succeeded, so no picture XObject is made when there
    // is no page.
    QPDFObjectHandle made = object();
    const std::string name =
        canvas->resourceName("/XObject", made, prefix + doc.resourceNumber(id));
    ContentWriter(*out).matrix(matrix).op(name).op("Do");
    end(doc, *out);
    return true;
}

bool PageDrawing::image(PdfDocument& doc, int imageId, PdfImage& image, double left, double bottom,
                        double width, double height, double angle) {
    // An image XObject paints into the unit square, so scaling by width and height sizes it. The
    // rotation then turns it about its bottom-left corner before the translation places that
    // corner.
    return xobject(
        doc, [&] { return image.xobject(doc.pdf()); }, "/Vi", imageId,
        Affine::scaling(width, height)
            .followedBy(Affine::rotation(angle))
            .followedBy(Affine::translation(left, bottom)));
}

bool PageDrawing::capturedPage(PdfDocument& doc, int captureId, const CapturedPage& captured,
                               double left, double top, double width, double height) {
    // Scaling by box width over captured width makes the form fill the box, e.g. 306 / 612 → 0.5.
    // Its bottom is placed at top − height.
    return xobject(
        doc, [&] { return captured.form; }, "/Vx", captureId,
        Affine::scaling(width / captured.width, height / captured.height)
            .followedBy(Affine::translation(left, top - height)));
}

}  // namespace vellora
