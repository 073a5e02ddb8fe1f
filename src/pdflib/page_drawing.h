#pragma once

#include "content_writer.h"
#include "pdf_document.h"

#include <QString>

#include <string>

namespace vellora {

struct Rgb {
    double r = 0, g = 0, b = 0;
};

// The settings that apply to whatever is drawn next, and the drawing of text, shapes, pictures
// and captured pages onto the selected page of a document, as content-stream operators in the
// page's shown coordinates. Every drawing is one operation of its own, in a q/Q pair.
class PageDrawing {
  public:
    // The settings every document starts from.
    void reset() { m_state = State{}; }

    // Each setting is true when taken: every value is, but a text size that is not positive.
    // Values out of range are held to it.
    bool setTransparency(int transparency);  // 0 opaque ... 100 invisible
    bool setLineWidth(double width);
    bool setLineDash(double dash, double gap);  // 0, 0: solid
    // Channels 0..1.
    bool setLineColor(const Rgb& colour);
    bool setFillColor(const Rgb& colour);
    bool setTextColor(const Rgb& colour);
    bool setTextSize(double size);
    bool setUnderline(bool underline);

    double textSize() const { return m_state.textSize; }
    const Rgb& lineColor() const { return m_state.line; }

    // Each is false when the document has no selected page to draw on.
    bool text(PdfDocument& doc, int fontId, PdfDocument::FontEntry& font, double left,
              double baseline, double angle, const QString& text);
    bool line(PdfDocument& doc, double x1, double y1, double x2, double y2);
    bool roundedBox(PdfDocument& doc, double left, double top, double width, double height,
                    double radius, PaintMode mode);
    // Centre (x, y), full width and height.
    bool ellipse(PdfDocument& doc, double x, double y, double width, double height, PaintMode mode);
    // With its bottom-left corner at (left, bottom), turned about it.
    bool image(PdfDocument& doc, int imageId, PdfImage& image, double left, double bottom,
               double width, double height, double angle);
    // So that its shown page fills the box (left, top, width, height).
    bool capturedPage(PdfDocument& doc, int captureId, const CapturedPage& captured, double left,
                      double top, double width, double height);

  private:
    struct State {
        int transparency = 0;
        double lineWidth = 1;
        double dash = 0, gap = 0;
        Rgb line, fill, text;
        double textSize = 12;
        bool underline = false;
    };

    // Starts an operation on the selected page: q and the transparency. Null without a page.
    std::string* begin(PdfDocument& doc, PageCanvas*& canvas) const;
    // Ends an operation that begin() started.
    static void end(const PdfDocument& doc, std::string& out);
    // Starts a shape: the operation with the line and fill settings.
    std::string* beginShape(PdfDocument& doc) const;
    // Draws an XObject (a picture or a captured page) through the matrix, named by its id;
    // `object` gives it once the operation has begun (a picture's is made on first use).
    template <typename Object>
    bool xobject(PdfDocument& doc, const Object& object, const char* prefix, int id,
                 const Affine& matrix) const;

    State m_state;
};

// The paint mode of the library's shape options: 1 filled, 2 filled and outlined, else outlined.
PaintMode paintModeOf(int options);

}  // namespace vellora
