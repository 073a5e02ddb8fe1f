/*
 * Runs the poppler and qpdf command-line tools on a PDF and turns what they print into values a
 * test can assert on: pixels, text, font rows, page counts, object trees, and annotation and
 * form-field counts. Every helper goes through runTool, which collects standard output, standard
 * error and the exit code. A tool that cannot start or that times out leaves exitCode at -1 and
 * puts its name in errors. RenderedPage wraps a pdftoppm picture and maps PDF points, with the
 * origin at the bottom left, to pixel rows counted from the top. PdfObjects holds qpdf's JSON
 * object map and the page ids: resolve follows one reference, and expanded replaces all of them so
 * two structures can be compared whatever their object numbering.
 */
#include "pdf_render_check.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <cmath>

namespace vellora::test {

// waitForStarted fails when the program is not found, and waitForFinished fails on the timeout.
// Either way the process is killed and waited for, so no child outlives the call, and the exit
// code stays -1.
ToolResult runTool(const QString& program, const QStringList& arguments, int timeoutMs) {
    ToolResult result;
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForStarted() || !process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.errors = program + QStringLiteral(" did not run");
        return result;
    }
    result.output = QString::fromUtf8(process.readAllStandardOutput());
    result.errors = QString::fromUtf8(process.readAllStandardError());
    // A crash counts as an abnormal exit and gives -1, so ok() fails even when exitCode() would
    // read 0.
    result.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return result;
}

// findExecutable searches only PATH, so a daemon installed outside it is reported missing here.
QStringList missingTools(const QStringList& programs) {
    QStringList missing;
    for (const QString& program : programs) {
        if (QStandardPaths::findExecutable(program).isEmpty()) missing << program;
    }
    return missing;
}

// An empty password adds no option at all; ("secret", "-upw") gives ["-upw", "secret"].
static QStringList passwordArgs(const QString& password, const QString& option) {
    return password.isEmpty() ? QStringList{} : QStringList{option, password};
}

// The scale is dpi / 72 and y is flipped. At 144 dpi, a 792-point page is 1584 rows tall. The
// point (100, 0) maps to (200, 1583), the bottom row. y = 792 maps to row -1, just outside the
// image.
QPoint RenderedPage::toPixel(double x, double y) const {
    const double scale = m_dpi / 72.0;
    return QPoint(static_cast<int>(std::floor(x * scale)),
                  m_image.height() - 1 - static_cast<int>(std::floor(y * scale)));
}

// An invalid QColor for points off the image makes coloursNear report no match.
QColor RenderedPage::colourAt(double x, double y) const {
    const QPoint p = toPixel(x, y);
    if (!m_image.valid(p)) return {};
    return m_image.pixelColor(p);
}

// The region's upper edge (y + height) gives the smaller pixel row a, and its lower edge gives row
// b. Both ends are inclusive and clamped to the image. A region partly off the page averages only
// its visible pixels, and one wholly off the page gives an invalid colour.
QColor RenderedPage::averageColour(const QRectF& region) const {
    const QPoint a = toPixel(region.left(), region.top() + region.height());
    const QPoint b = toPixel(region.left() + region.width(), region.top());
    long r = 0, g = 0, bl = 0, n = 0;
    for (int py = std::max(0, a.y()); py <= std::min(m_image.height() - 1, b.y()); ++py) {
        for (int px = std::max(0, a.x()); px <= std::min(m_image.width() - 1, b.x()); ++px) {
            const QColor c = m_image.pixelColor(px, py);
            r += c.red();
            g += c.green();
            bl += c.blue();
            ++n;
        }
    }
    if (n == 0) return {};
    // Integer division truncates each channel mean.
    return QColor(static_cast<int>(r / n), static_cast<int>(g / n), static_cast<int>(bl / n));
}

// Walks the same clamped pixels as averageColour. For example, 30 hits out of 120 pixels give
// 0.25, and a region with no pixels on the page gives 0.
double RenderedPage::coverage(const QRectF& region, const QColor& colour, int tolerance) const {
    const QPoint a = toPixel(region.left(), region.top() + region.height());
    const QPoint b = toPixel(region.left() + region.width(), region.top());
    long hits = 0, n = 0;
    for (int py = std::max(0, a.y()); py <= std::min(m_image.height() - 1, b.y()); ++py) {
        for (int px = std::max(0, a.x()); px <= std::min(m_image.width() - 1, b.x()); ++px) {
            ++n;
            if (coloursNear(m_image.pixelColor(px, py), colour, tolerance)) ++hits;
        }
    }
    return n == 0 ? 0.0 : static_cast<double>(hits) / static_cast<double>(n);
}

// -f and -l both set to the same page render exactly one page. -singlefile makes pdftoppm write
// base.png with no page-number suffix. The image is loaded before the temporary folder is removed
// at the end of the scope.
RenderedPage renderPage(const QString& pdfPath, int page, double dpi, const QString& password) {
    QTemporaryDir dir;
    if (!dir.isValid()) return {};
    const QString base = dir.filePath(QStringLiteral("page"));
    QStringList args{QStringLiteral("-png"), QStringLiteral("-r"),         QString::number(dpi),
                     QStringLiteral("-f"),   QString::number(page),        QStringLiteral("-l"),
                     QString::number(page),  QStringLiteral("-singlefile")};
    args += passwordArgs(password, QStringLiteral("-upw"));
    args << pdfPath << base;
    if (!runTool(QStringLiteral("pdftoppm"), args).ok()) return {};
    QImage image(base + QStringLiteral(".png"));
    if (image.isNull()) return {};
    // Converting to RGB32 gives pixelColor a single pixel layout whatever format the PNG loaded
    // in.
    return RenderedPage(image.convertToFormat(QImage::Format_RGB32), dpi);
}

// Compares each channel separately and ignores alpha. With tolerance 40, (200, 10, 10) and (240,
// 40, 0) differ by 40, 30 and 10, so they count as near. An invalid colour on either side is never
// near.
bool coloursNear(const QColor& a, const QColor& b, int tolerance) {
    if (!a.isValid() || !b.isValid()) return false;
    return std::abs(a.red() - b.red()) <= tolerance &&
           std::abs(a.green() - b.green()) <= tolerance &&
           std::abs(a.blue() - b.blue()) <= tolerance;
}

// The whole ToolResult is returned so a failing test can print qpdf's messages.
ToolResult qpdfCheck(const QString& pdfPath, const QString& password) {
    QStringList args{QStringLiteral("--check")};
    if (!password.isEmpty()) args << QStringLiteral("--password=") + password;
    args << pdfPath;
    return runTool(QStringLiteral("qpdf"), args);
}

// A page number of 0 leaves its option out, and "-" as the output file sends the text to standard
// output. A failed run gives an empty string.
QString pdfText(const QString& pdfPath, int firstPage, int lastPage, const QString& password) {
    QStringList args;
    if (firstPage > 0) args << QStringLiteral("-f") << QString::number(firstPage);
    if (lastPage > 0) args << QStringLiteral("-l") << QString::number(lastPage);
    args += passwordArgs(password, QStringLiteral("-upw"));
    args << pdfPath << QStringLiteral("-");
    return runTool(QStringLiteral("pdftotext"), args).output;
}

QString pdfRawText(const QString& pdfPath) {
    return runTool(QStringLiteral("pdftotext"),
                   {QStringLiteral("-raw"), pdfPath, QStringLiteral("-")})
        .output;
}

// A failed run prints nothing and yields an empty list, as does output of two rows or fewer.
QStringList pdfFonts(const QString& pdfPath, const QString& password) {
    QStringList args = passwordArgs(password, QStringLiteral("-upw"));
    args << pdfPath;
    const ToolResult result = runTool(QStringLiteral("pdffonts"), args);
    QStringList rows = result.output.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Header line and the dashes under it.
    return rows.size() >= 2 ? rows.mid(2) : QStringList{};
}

// Exit code 3, qpdf's warnings status, still counts as success here, unlike in qpdfCheck. The
// output must also parse as an integer, or the result is -1.
int pdfPageCount(const QString& pdfPath, const QString& password) {
    QStringList args{QStringLiteral("--show-npages")};
    if (!password.isEmpty()) args << QStringLiteral("--password=") + password;
    args << pdfPath;
    const ToolResult result = runTool(QStringLiteral("qpdf"), args);
    bool ok = false;
    const int pages = result.output.trimmed().toInt(&ok);
    return (result.exitCode == 0 || result.exitCode == 3) && ok ? pages : -1;
}

// A string such as "12 0 R" is looked up as "obj:12 0 R" and its "value" entry is returned. A
// missing object, or one kept under another key such as "stream", gives an undefined value. Only
// one level is followed.
QJsonValue PdfObjects::resolve(const QJsonValue& value) const {
    if (value.isString() && value.toString().endsWith(QStringLiteral(" R"))) {
        return objects.value(QStringLiteral("obj:") + value.toString())
            .toObject()
            .value(QStringLiteral("value"));
    }
    return value;
}

// Pages outside 1..pageIds.size() give an empty object, and page 1 is pageIds[0].
QJsonObject PdfObjects::pageDictionary(int page) const {
    if (page < 1 || page > pageIds.size()) return {};
    return resolve(pageIds.at(page - 1)).toObject();
}

// The trailer sits under "trailer" -> "value" like any object, and its /Root reference is resolved
// to the catalog dictionary.
QJsonObject PdfObjects::catalog() const {
    const QJsonObject trailer = objects.value(QStringLiteral("trailer"))
                                    .toObject()
                                    .value(QStringLiteral("value"))
                                    .toObject();
    return resolve(trailer.value(QStringLiteral("/Root"))).toObject();
}

namespace {

// Stricter than the check in resolve: the whole string must be digits, space, digits, " R". The
// expression is built once, on the first call.
bool isReference(const QJsonValue& value) {
    static const QRegularExpression reference(QStringLiteral("^\\d+ \\d+ R$"));
    return value.isString() && reference.match(value.toString()).hasMatch();
}

// A page reference is checked first, so it always becomes "page N" and is never expanded; /Kids
// and similar entries therefore never descend into pages. Any other id is added to met before its
// content is expanded. A later or cyclic reference to it becomes "#k", its position in met: if met
// is ["5 0 R"], another "5 0 R" gives "#0". A stream object contributes only its dictionary, and
// its data is dropped.
QJsonValue expandedValue(const PdfObjects& pdf, const QJsonValue& value, QStringList& met) {
    if (isReference(value)) {
        const QString id = value.toString();
        const qsizetype page = pdf.pageIds.indexOf(id);
        if (page >= 0) return QStringLiteral("page %1").arg(page + 1);
        const qsizetype seen = met.indexOf(id);
        if (seen >= 0) return QStringLiteral("#%1").arg(seen);
        met << id;
        const QJsonObject object = pdf.objects.value(QStringLiteral("obj:") + id).toObject();
        const QJsonValue stream = object.value(QStringLiteral("stream"));
        return expandedValue(pdf,
                             stream.isObject() ? stream.toObject().value(QStringLiteral("dict"))
                                               : object.value(QStringLiteral("value")),
                             met);
    }
    if (value.isArray()) {
        QJsonArray items;
        for (const QJsonValue& item : value.toArray()) items << expandedValue(pdf, item, met);
        return items;
    }
    if (value.isObject()) {
        QJsonObject entries;
        const QJsonObject dictionary = value.toObject();
        for (auto it = dictionary.begin(); it != dictionary.end(); ++it) {
            entries.insert(it.key(), expandedValue(pdf, it.value(), met));
        }
        return entries;
    }
    return value;
}

}  // namespace

// Each call starts with an empty met, so the "#k" numbering starts at 0 every time and two files
// expanded separately stay comparable.
QJsonValue PdfObjects::expanded(const QJsonValue& value) const {
    QStringList met;
    return expandedValue(*this, value, met);
}

// The --json-key options limit qpdf's output to the "qpdf" and "pages" keys. The "qpdf" array is
// [header, objects], so index 1 is the object map. If qpdf fails or prints no JSON, the array is
// empty and the result has no objects and no pages.
PdfObjects readPdfObjects(const QString& pdfPath, const QString& password) {
    QStringList args{QStringLiteral("--json=2"), QStringLiteral("--json-key=qpdf"),
                     QStringLiteral("--json-key=pages")};
    if (!password.isEmpty()) args << QStringLiteral("--password=") + password;
    args << pdfPath;
    const ToolResult result = runTool(QStringLiteral("qpdf"), args);
    PdfObjects objects;
    const QJsonObject root = QJsonDocument::fromJson(result.output.toUtf8()).object();
    const QJsonArray qpdf = root.value(QStringLiteral("qpdf")).toArray();
    if (qpdf.size() < 2) return objects;
    objects.objects = qpdf.at(1).toObject();
    // Each page entry names its page object id under "object", in page order.
    for (const QJsonValue& page : root.value(QStringLiteral("pages")).toArray()) {
        objects.pageIds << page.toObject().value(QStringLiteral("object")).toString();
    }
    return objects;
}

// The file is read once, whatever the page. A page beyond the count contributes nothing. /Annots
// may be an inline array or a reference, and resolve handles both. A page without /Annots adds 0.
int annotationCount(const QString& pdfPath, int page, const QString& password) {
    const PdfObjects objects = readPdfObjects(pdfPath, password);
    int count = 0;
    for (int n = 1; n <= objects.pageIds.size(); ++n) {
        if (page != 0 && n != page) continue;
        const QJsonValue annots = objects.resolve(objects.pageDictionary(n).value("/Annots"));
        count += static_cast<int>(annots.toArray().size());
    }
    return count;
}

namespace {

// Returns an empty array when the file has no AcroForm or when qpdf fails.
QJsonArray formFields(const QString& pdfPath, const QString& password) {
    QStringList args{QStringLiteral("--json=2"), QStringLiteral("--json-key=acroform")};
    if (!password.isEmpty()) args << QStringLiteral("--password=") + password;
    args << pdfPath;
    const ToolResult result = runTool(QStringLiteral("qpdf"), args);
    const QJsonObject root = QJsonDocument::fromJson(result.output.toUtf8()).object();
    return root.value(QStringLiteral("acroform"))
        .toObject()
        .value(QStringLiteral("fields"))
        .toArray();
}

}  // namespace

int formFieldCount(const QString& pdfPath, const QString& password) {
    return static_cast<int>(formFields(pdfPath, password).size());
}

// A null value is written as "null". Any other value goes through QVariant to text, so "Name
// (Type) = value" keeps qpdf's own spelling of the value.
QStringList formFieldValues(const QString& pdfPath, const QString& password) {
    QStringList fields;
    for (const QJsonValue& entry : formFields(pdfPath, password)) {
        const QJsonObject field = entry.toObject();
        const QJsonValue value = field.value(QStringLiteral("value"));
        fields << QStringLiteral("%1 (%2) = %3")
                      .arg(field.value(QStringLiteral("fullname")).toString(),
                           field.value(QStringLiteral("fieldtype")).toString(),
                           value.isNull() ? QStringLiteral("null") : value.toVariant().toString());
    }
    return fields;
}

}  // namespace vellora::test
