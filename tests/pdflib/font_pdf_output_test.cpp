// Each kind of font written into a real one-page PDF with qpdf, then read back by the poppler and
// qpdf tools: the font listed as it should be (embedded subset or referred to by name), the text
// extractable, the glyphs drawn, the file sound.
#include "pdflib/fonts/pdf_font.h"
#include "support/gui_application.h"
#include "support/pdf_render_check.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QFontMetricsF>
#include <QJsonArray>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFWriter.hh>
#include <qpdf/QUtil.hh>

#include <functional>
#include <map>

namespace vellora {
namespace {

using test::pdfFonts;
using test::pdfText;
using test::qpdfCheck;
using test::renderPage;

constexpr double kFontSize = 24;
constexpr double kLeft = 72;
constexpr double kBaseline = 700;

// A one-page document whose page shows lines of text in one font (/F1), one line below the other.
class OnePageDocument {
  public:
    explicit OnePageDocument(PdfFont& font) : m_font(font) {
        m_pdf.emptyPDF();
        m_fontDict = m_pdf.makeIndirectObject(QPDFObjectHandle::newDictionary());
        m_page = m_pdf.makeIndirectObject(
            QPDFObjectHandle::parse("<< /Type /Page /MediaBox [0 0 612 792] >>"));
        QPDFObjectHandle fonts = QPDFObjectHandle::newDictionary();
        fonts.replaceKey("/F1", m_fontDict);
        QPDFObjectHandle resources = QPDFObjectHandle::newDictionary();
        resources.replaceKey("/Font", fonts);
        m_page.replaceKey("/Resources", resources);
        QPDFPageDocumentHelper(m_pdf).addPage(m_page, false);
    }

    void addLine(const QString& text, double size = kFontSize) {
        const double baseline = kBaseline - 40 * m_lines++;
        m_content += "BT /F1 " + std::to_string(size) + " Tf " + std::to_string(int(kLeft)) + " " +
                     std::to_string(int(baseline)) + " Td <" +
                     QUtil::hex_encode(m_font.encode(text)) + "> Tj ET\n";
    }

    void save(const QString& path) {
        m_font.writeFontDictionary(m_pdf, m_fontDict);
        m_page.replaceKey("/Contents", QPDFObjectHandle::newStream(&m_pdf, m_content));
        const QByteArray fileName = QFile::encodeName(path);  // qpdf keeps the pointer
        QPDFWriter writer(m_pdf, fileName.constData());
        writer.setStaticID(true);
        writer.setMinimumPDFVersion(m_font.minimumPdfVersion());
        writer.write();
    }

  private:
    PdfFont& m_font;
    QPDF m_pdf;
    QPDFObjectHandle m_fontDict;
    QPDFObjectHandle m_page;
    std::string m_content;
    int m_lines = 0;
};

// One row of pdffonts, split into its name and the emb / sub / uni columns.
struct FontRow {
    QString name;
    bool embedded = false;
    bool subset = false;
    bool toUnicode = false;
};

std::vector<FontRow> fontRows(const QString& path) {
    std::vector<FontRow> rows;
    for (const QString& line : pdfFonts(path)) {
        const QStringList fields = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (fields.size() < 6) continue;
        const qsizetype n = fields.size();
        rows.push_back({fields[0], fields[n - 5] == QLatin1String("yes"),
                        fields[n - 4] == QLatin1String("yes"),
                        fields[n - 3] == QLatin1String("yes")});
    }
    return rows;
}

// Share of dark pixels where the text's first line should be drawn.
double inkOnFirstLine(const QString& path, double width, double height) {
    const auto page = renderPage(path, 1, 72);
    if (page.isNull()) return -1;
    return page.coverage(QRectF(kLeft, kBaseline, width, height), Qt::black, 100);
}

// The page's text as pdftotext extracts it, without the embedding marks it puts around
// right-to-left text (the characters themselves come in reading order).
QString extractedText(const QString& path) {
    QString text = pdfText(path);
    text.remove(QRegularExpression(QStringLiteral("[\\x{200E}\\x{200F}\\x{202A}-\\x{202E}]")));
    return text.trimmed();
}

struct OutputCase {
    const char* label;
    std::function<std::unique_ptr<PdfFont>()> make;
    const char* text;
    const char* fontName;  // as pdffonts lists it, subset tag aside
    bool embedded;
};

TEST(FontPdfOutput, EachKindOfFontShowsAndExtracts) {
    const OutputCase cases[] = {
        {"standard", [] { return makeStandardFont(4); }, "Hello World", "Helvetica", false},
        {"standard bold italic", [] { return makeStandardFont(11); }, "Caf\u00E9 \u20AC 5",
         "Times-BoldItalic", false},
        {"truetype", [] { return makeTrueTypeFont(QStringLiteral("Liberation Serif {1252}")); },
         "Hello World", "LiberationSerif", false},
        {"truetype bold",
         [] { return makeTrueTypeFont(QStringLiteral("DejaVu Sans [Bold] {1252}")); },
         "Gr\u00FC\u00DFe", "DejaVuSans-Bold", false},
        {"truetype twin", [] { return makeTrueTypeFont(QStringLiteral("Arial [Bold] {1252}")); },
         "Hello Arial", "Arial,Bold", false},
        {"subset cyrillic", [] { return makeSubsettedFont(QStringLiteral("DejaVu Sans"), {}); },
         "\u041F\u0440\u0438\u0432\u0435\u0442", "DejaVuSans", true},
        {"subset arabic", [] { return makeSubsettedFont(QStringLiteral("DejaVu Sans"), {}); },
         "\u0645\u0631\u062D\u0628\u0627", "DejaVuSans", true},
        {"subset arabic with vowel marks",
         [] { return makeSubsettedFont(QStringLiteral("DejaVu Sans"), {}); },
         "\u0645\u064E\u0631\u0652\u062D\u064E\u0628\u064B\u0627", "DejaVuSans", true},
        {"subset latin bold",
         [] { return makeSubsettedFont(QStringLiteral("Liberation Sans [Bold]"), {}); },
         "Hello fine World", "LiberationSans-Bold", true},
        // Nimbus Sans is installed as OpenType with CFF outlines only.
        {"subset opentype",
         [] { return makeSubsettedFont(QStringLiteral("Nimbus Sans [Italic]"), {}); },
         "Quick \u00DCbung", "NimbusSans-Italic", true},
    };
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto font = c.make();
        ASSERT_NE(font, nullptr);
        const QString text = QString::fromUtf8(c.text);
        const QString path = dir.filePath(QString::fromLatin1(c.label) + ".pdf");
        OnePageDocument document(*font);
        document.addLine(text);
        document.save(path);

        const auto check = qpdfCheck(path);
        EXPECT_TRUE(check.ok()) << check.output.toStdString() << check.errors.toStdString();
        const auto rows = fontRows(path);
        ASSERT_EQ(rows.size(), 1u);
        const FontRow& row = rows[0];
        EXPECT_EQ(row.embedded, c.embedded);
        EXPECT_EQ(row.subset, c.embedded);
        if (c.embedded) {
            EXPECT_TRUE(row.toUnicode);
            EXPECT_TRUE(row.name.contains(QRegularExpression(QStringLiteral("^[A-Z]{6}\\+"))))
                << row.name.toStdString();
            EXPECT_EQ(row.name.mid(7), QString::fromLatin1(c.fontName));
        } else {
            EXPECT_EQ(row.name, QString::fromLatin1(c.fontName));
        }
        EXPECT_EQ(extractedText(path), text);
        const double ink =
            inkOnFirstLine(path, font->textWidth(text, kFontSize), font->textHeight(kFontSize));
        EXPECT_GT(ink, 0.04) << "no glyphs drawn where the text should be";
    }
}

// Width of the encoded text as a reader computes it from the font dictionary in the file: the
// Widths array of a simple font, or the W array of the descendant of a Type0 font.
double widthInFile(const QString& path, const std::string& encoded, double size) {
    const test::PdfObjects objects = test::readPdfObjects(path);
    const QJsonObject resources =
        objects.resolve(objects.pageDictionary(1).value("/Resources")).toObject();
    const QJsonObject fonts = objects.resolve(resources.value("/Font")).toObject();
    const QJsonObject font = objects.resolve(fonts.value("/F1")).toObject();
    double units = 0;
    if (font.value("/Subtype").toString() == QLatin1String("/Type0")) {
        const QJsonArray descendants = objects.resolve(font.value("/DescendantFonts")).toArray();
        const QJsonObject cidFont = objects.resolve(descendants.at(0)).toObject();
        const QJsonArray w = objects.resolve(cidFont.value("/W")).toArray();
        std::map<int, double> widths;
        for (qsizetype i = 0; i + 1 < w.size(); i += 2) {
            const QJsonArray run = w.at(i + 1).toArray();
            for (qsizetype j = 0; j < run.size(); ++j) {
                widths[w.at(i).toInt() + int(j)] = run.at(j).toDouble();
            }
        }
        for (size_t i = 0; i + 1 < encoded.size(); i += 2) {
            const int glyph = (static_cast<unsigned char>(encoded[i]) << 8) |
                              static_cast<unsigned char>(encoded[i + 1]);
            if (!widths.count(glyph)) return -1;
            units += widths[glyph];
        }
    } else {
        const int first = font.value("/FirstChar").toInt();
        const QJsonArray widths = objects.resolve(font.value("/Widths")).toArray();
        for (unsigned char byte : encoded) {
            if (byte < first || byte - first >= widths.size()) return -1;
            units += widths.at(byte - first).toDouble();
        }
    }
    return units * size / 1000;
}

TEST(FontPdfOutput, ReadersPlaceTheGlyphsAsTheTextWasMeasured) {
    const OutputCase cases[] = {
        {"standard", [] { return makeStandardFont(1); }, "AVA Wy~ 7", "", false},
        {"truetype",
         [] { return makeTrueTypeFont(QStringLiteral("DejaVu Serif [Italic] {1252}")); },
         "Quartz ÿ —", "", false},
        {"subset", [] { return makeSubsettedFont(QStringLiteral("DejaVu Sans"), {}); },
         "Привет, مرحبا!", "", true},
    };
    QTemporaryDir dir;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        auto font = c.make();
        ASSERT_NE(font, nullptr);
        const QString text = QString::fromUtf8(c.text);
        const std::string encoded = font->encode(text);
        const QString path = dir.filePath(QString::fromLatin1(c.label) + ".pdf");
        OnePageDocument document(*font);
        document.addLine(text);
        document.save(path);
        EXPECT_NEAR(widthInFile(path, encoded, kFontSize), font->textWidth(text, kFontSize),
                    0.01 * kFontSize / 1000 * encoded.size());
    }
}

// Bounding box of the dark pixels, relative to the origin pixel (the start of the baseline).
QRect inkBox(const QImage& image, QPoint origin) {
    QRect box;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            if (qGray(image.pixel(x, y)) < 128) box |= QRect(x - origin.x(), y - origin.y(), 1, 1);
        }
    }
    return box;
}

// The text as Qt lays it out and paints it at one pixel a point: where its ink falls (relative
// to the start of the baseline) and how far it advances.
struct QtPainting {
    QRect ink;
    double advance = 0;
};

QtPainting paintedByQt(const QString& text, const QString& family, double size) {
    test::ensureGuiApplication();
    QFont font(family);
    font.setPixelSize(int(size));
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setKerning(false);
    QImage image(1200, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(50, 250), text);
    painter.end();
    return {inkBox(image, QPoint(50, 250)), QFontMetricsF(font).horizontalAdvance(text)};
}

// Qt shapes and paints text with its own HarfBuzz, independently of the fonts here: the same
// words in the same font must cover the same ground and measure the same.
TEST(FontPdfOutput, ShapedTextLooksAsQtPaintsIt) {
    const char* texts[] = {
        "\u0645\u0631\u062D\u0628\u0627",             // joined, right to left
        "\u0644\u0627 \u0633\u0644\u0627\u0645 123",  // lam-alef ligature, digits
        "\u041F\u0440\u0438\u0432\u0435\u0442, Welt (\u05E9\u05DC\u05D5\u05DD)",
    };
    const double size = 40;  // the longest line fits the page
    QTemporaryDir dir;
    for (const char* utf8 : texts) {
        const QString text = QString::fromUtf8(utf8);
        SCOPED_TRACE(utf8);
        auto font = makeSubsettedFont(QStringLiteral("DejaVu Sans"), {});
        ASSERT_NE(font, nullptr);
        const QString path = dir.filePath(QStringLiteral("qt.pdf"));
        OnePageDocument document(*font);
        document.addLine(text, size);
        document.save(path);

        const auto page = renderPage(path, 1, 72);
        ASSERT_FALSE(page.isNull());
        const QRect drawn =
            inkBox(page.image(), QPoint(int(kLeft), page.image().height() - int(kBaseline)));
        const auto painted = paintedByQt(text, QStringLiteral("DejaVu Sans"), size);
        ASSERT_FALSE(painted.ink.isEmpty());
        EXPECT_NEAR(drawn.left(), painted.ink.left(), 2);
        EXPECT_NEAR(drawn.right(), painted.ink.right(), 2);
        EXPECT_NEAR(drawn.top(), painted.ink.top(), 2);
        EXPECT_NEAR(drawn.bottom(), painted.ink.bottom(), 2);
        EXPECT_NEAR(font->textWidth(text, size), painted.advance, 0.5);
    }
}

TEST(FontPdfOutput, TextOutsideWindows1252ShowsAsQuestionMarksInUnembeddedFonts) {
    auto font = makeStandardFont(4);
    ASSERT_NE(font, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("replaced.pdf"));
    OnePageDocument document(*font);
    document.addLine(QString::fromUtf8("Preis \u20AC \u041C\u0438\u0440"));
    document.save(path);
    EXPECT_EQ(extractedText(path), QString::fromUtf8("Preis \u20AC ???"));
}

TEST(FontPdfOutput, ALaterSaveRewritesTheSubsetWithTheNewGlyphs) {
    auto font = makeSubsettedFont(QStringLiteral("DejaVu Sans"), QStringLiteral("Hello"));
    ASSERT_NE(font, nullptr);
    QTemporaryDir dir;
    const QString first = dir.filePath(QStringLiteral("first.pdf"));
    const QString second = dir.filePath(QStringLiteral("second.pdf"));
    OnePageDocument document(*font);
    document.addLine(QStringLiteral("Hello"));
    document.save(first);
    document.addLine(QString::fromUtf8("Zebra \u0416"));
    document.save(second);

    EXPECT_TRUE(qpdfCheck(second).ok());
    const auto firstRows = fontRows(first);
    const auto secondRows = fontRows(second);
    ASSERT_EQ(firstRows.size(), 1u);
    ASSERT_EQ(secondRows.size(), 1u);
    EXPECT_NE(firstRows[0].name, secondRows[0].name) << "the subset tag follows the glyph set";
    const QStringList lines = pdfText(second).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_GE(lines.size(), 2);
    EXPECT_EQ(lines[0].trimmed(), QStringLiteral("Hello"));
    EXPECT_EQ(lines[1].trimmed(), QString::fromUtf8("Zebra \u0416"));
    // The second line's glyphs are in the rewritten subset, not only in the content.
    const auto page = renderPage(second, 1, 72);
    ASSERT_FALSE(page.isNull());
    EXPECT_GT(page.coverage(QRectF(kLeft, kBaseline - 40,
                                   font->textWidth(QString::fromUtf8("Zebra \u0416"), kFontSize),
                                   font->textHeight(kFontSize)),
                            Qt::black, 100),
              0.04);
}

TEST(FontPdfOutput, TheSubsetHoldsOnlyTheGlyphsDrawn) {
    auto font = makeSubsettedFont(QStringLiteral("DejaVu Sans"), QString());
    ASSERT_NE(font, nullptr);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("small.pdf"));
    OnePageDocument document(*font);
    document.addLine(QStringLiteral("Hi"));
    document.save(path);
    // The whole of DejaVu Sans is about 750 kB; three glyphs and the tables around them are not.
    EXPECT_LT(QFileInfo(path).size(), 40 * 1024);
}

}  // namespace
}  // namespace vellora
