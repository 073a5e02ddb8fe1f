#pragma once

#include <QColor>
#include <QImage>
#include <QJsonObject>
#include <QRectF>
#include <QString>
#include <QStringList>

// Independent checks of PDF files for tests: the poppler and qpdf command-line tools look at what
// the code under test wrote, so a test never trusts the writer to judge its own output.
namespace vellora::test {

// Result of running a command-line tool.
struct ToolResult {
    int exitCode = -1;  // -1 when the tool could not be started or timed out
    QString output;     // standard output
    QString errors;     // standard error
    bool ok() const { return exitCode == 0; }
};

ToolResult runTool(const QString& program, const QStringList& arguments, int timeoutMs = 120000);

// Those of the programs that are not installed, for a test's skip message.
QStringList missingTools(const QStringList& programs);

// One page rendered by pdftoppm, addressed in PDF points of the page as shown: origin at the
// bottom-left corner, y upwards.
class RenderedPage {
  public:
    RenderedPage() = default;
    RenderedPage(QImage image, double dpi) : m_image(std::move(image)), m_dpi(dpi) {}

    bool isNull() const { return m_image.isNull(); }
    const QImage& image() const { return m_image; }
    double dpi() const { return m_dpi; }
    double widthPoints() const { return m_image.width() * 72.0 / m_dpi; }
    double heightPoints() const { return m_image.height() * 72.0 / m_dpi; }

    // Colour of the pixel at (x, y) points; invalid QColor outside the page.
    QColor colourAt(double x, double y) const;
    // Mean colour of the region (x, y, width, height in points; y is the bottom edge).
    QColor averageColour(const QRectF& region) const;
    // Share (0..1) of the region's pixels within `tolerance` of the colour on every channel.
    double coverage(const QRectF& region, const QColor& colour, int tolerance = 40) const;

  private:
    QPoint toPixel(double x, double y) const;
    QImage m_image;
    double m_dpi = 72.0;
};

// Renders one page (from 1) with pdftoppm; a null page when it fails.
RenderedPage renderPage(const QString& pdfPath, int page, double dpi = 72.0,
                        const QString& password = {});

// True when every channel differs by at most `tolerance`.
bool coloursNear(const QColor& a, const QColor& b, int tolerance = 40);

// `qpdf --check`: passes when it exits 0 (no errors; warnings make it exit 3 and fail too).
ToolResult qpdfCheck(const QString& pdfPath, const QString& password = {});

// Text of pages first..last (0: all) as pdftotext extracts it.
QString pdfText(const QString& pdfPath, int firstPage = 0, int lastPage = 0,
                const QString& password = {});

// The text in the order the content streams draw it (pdftotext -raw): text drawn twice in the
// same place is there twice, where the reading order of pdfText keeps it once.
QString pdfRawText(const QString& pdfPath);

// The rows of `pdffonts` (name, type, encoding, emb, sub, uni), one string per font.
QStringList pdfFonts(const QString& pdfPath, const QString& password = {});

// Page count as qpdf reads it; -1 when it cannot open the file.
int pdfPageCount(const QString& pdfPath, const QString& password = {});

// The objects of the file as qpdf's JSON shows them ("obj:N 0 R" -> {"value": ...}) and the page
// object ids in page order; empty when qpdf cannot read the file.
struct PdfObjects {
    QJsonObject objects;
    QStringList pageIds;  // "N 0 R"
    // Value of an object by id, following one indirection when `value` is a reference string.
    QJsonValue resolve(const QJsonValue& value) const;
    QJsonObject pageDictionary(int page) const;  // page from 1
    QJsonObject catalog() const;
    // The value with every reference replaced by what it leads to, so that two files can be
    // compared whatever their object numbers: a page becomes "page N", an object met before
    // "#k" (k-th object met), a stream its dictionary.
    QJsonValue expanded(const QJsonValue& value) const;
};
PdfObjects readPdfObjects(const QString& pdfPath, const QString& password = {});

// Annotations on page n (from 1), or on every page when n is 0.
int annotationCount(const QString& pdfPath, int page = 0, const QString& password = {});
// Form fields of the AcroForm (terminal fields as qpdf lists them).
int formFieldCount(const QString& pdfPath, const QString& password = {});
// The same fields as "full name (type) = value", value in qpdf's JSON ("u:text", "/Off", null).
QStringList formFieldValues(const QString& pdfPath, const QString& password = {});

}  // namespace vellora::test
