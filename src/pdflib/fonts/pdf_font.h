#pragma once

#include <QString>

#include <memory>
#include <string>

class QPDF;
class QPDFObjectHandle;

namespace vellora {

// A font added to one open document. Drawing encodes text through it; before the document is
// written, the font writes its dictionary (and, for embedded fonts, the subset of the glyphs the
// document used, with a ToUnicode map) into the document's font object.
class PdfFont {
  public:
    virtual ~PdfFont() = default;

    // The name the library reports for the font (FontName).
    virtual QString name() const = 0;

    // Advance width of the text in points at the given size, after shaping.
    virtual double textWidth(const QString& text, double size) const = 0;
    // Height of a line of text at the given size (ascent above the baseline, in points).
    virtual double textHeight(double size) const = 0;
    // Depth below the baseline at the given size, as a positive number of points.
    virtual double descent(double size) const = 0;
    // Underline offset below the baseline (positive) and thickness, in points.
    virtual double underlinePosition(double size) const = 0;
    virtual double underlineThickness(double size) const = 0;

    // The bytes of a PDF string operand that shows the text with this font (for Tj), shaped and
    // in visual order. Remembers the glyphs used so that the subset holds them.
    virtual std::string encode(const QString& text) = 0;

    // Writes (or rewrites, on a later save) the font dictionary into fontDict, an indirect
    // dictionary object of pdf that page resources refer to.
    virtual void writeFontDictionary(QPDF& pdf, QPDFObjectHandle fontDict) = 0;

    // The lowest PDF version that knows the font as written: "1.6" for an embedded OpenType (CFF)
    // font program, which older headers do not allow; the writer raises the file's version to it.
    virtual std::string minimumPdfVersion() const { return "1.3"; }
};

// The 14 standard fonts, referred to by name and measured with their standard metrics; null for
// another number. 0 Courier, 1 Courier-Bold, 2 Courier-BoldOblique, 3 Courier-Oblique,
// 4 Helvetica, 5 Helvetica-Bold, 6 Helvetica-BoldOblique, 7 Helvetica-Oblique, 8 Times-Roman,
// 9 Times-Bold, 10 Times-Italic, 11 Times-BoldItalic, 12 Symbol, 13 ZapfDingbats. Text is
// Windows-1252, except for Symbol and ZapfDingbats, whose codes are their own (0..255).
std::unique_ptr<PdfFont> makeStandardFont(int number);

// An installed font found through fontconfig and referred to, not embedded, with Windows-1252
// widths. The name has the form "Family [Style] {1252}" or "Family {1252}"; null when not found.
std::unique_ptr<PdfFont> makeTrueTypeFont(const QString& nameWithStyle);

// An installed font embedded as a subset of the glyphs the document draws. The name is
// "Family [Style]" or "Family"; characters are the ones known to be needed (the glyphs drawn are
// what counts, since shaping decides them). Null when not found.
std::unique_ptr<PdfFont> makeSubsettedFont(const QString& nameWithStyle, const QString& characters);

}  // namespace vellora
