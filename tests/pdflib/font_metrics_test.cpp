// Measuring and encoding text with the three kinds of fonts, checked against the published metrics
// of the standard fonts and the installed DejaVu and Liberation families.
#include "pdflib/fonts/afm_metrics.h"
#include "pdflib/fonts/bidi_runs.h"
#include "pdflib/fonts/font_request.h"
#include "pdflib/fonts/pdf_font.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

#include <thread>

namespace vellora {
namespace {

struct StandardWidthCase {
    int number;
    const char* baseFont;
    const char* text;
    double size;
    double width;  // from the standard fonts' published metrics
};

TEST(StandardFont, MeasuresWithThePublishedWidths) {
    const StandardWidthCase cases[] = {
        {0, "Courier", "Courier", 12, 7 * 600 * 12 / 1000.0},
        {4, "Helvetica", "Hello", 10, 22.78},
        {5, "Helvetica-Bold", "Hello", 10, 24.45},
        {8, "Times-Roman", "Water", 10, 24.43},
        {11, "Times-BoldItalic", "Tax", 20, (611 + 500 + 500) * 20 / 1000.0},
        // Windows-1252 beyond ASCII: the euro sign at 0x80, e acute at 0xE9.
        {4, "Helvetica", "\u20AC\u00E9", 10, (556 + 556) * 10 / 1000.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.baseFont);
        auto font = makeStandardFont(c.number);
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->name(), QString::fromLatin1(c.baseFont));
        EXPECT_NEAR(font->textWidth(QString::fromUtf8(c.text), c.size), c.width, 1e-6);
    }
}

TEST(StandardFont, NumbersOutsideTheFourteenHaveNoFont) {
    EXPECT_EQ(makeStandardFont(-1), nullptr);
    EXPECT_EQ(makeStandardFont(14), nullptr);
    const char* names[] = {
        "Courier",     "Courier-Bold",   "Courier-BoldOblique",   "Courier-Oblique",
        "Helvetica",   "Helvetica-Bold", "Helvetica-BoldOblique", "Helvetica-Oblique",
        "Times-Roman", "Times-Bold",     "Times-Italic",          "Times-BoldItalic",
        "Symbol",      "ZapfDingbats"};
    for (int n = 0; n < 14; ++n) {
        auto font = makeStandardFont(n);
        ASSERT_NE(font, nullptr) << n;
        EXPECT_EQ(font->name(), QString::fromLatin1(names[n]));
    }
}

TEST(StandardFont, EncodesWindows1252AndMarksWhatItLacks) {
    auto helvetica = makeStandardFont(4);
    ASSERT_NE(helvetica, nullptr);
    EXPECT_EQ(helvetica->encode(QString::fromUtf8("5 \u20AC \u201Cok\u201D")),
              std::string("5 \x80 \x93ok\x94"));
    // Cyrillic, an emoji (a surrogate pair) and a control character are not in Windows-1252.
    EXPECT_EQ(helvetica->encode(QString::fromUtf8("a\u0416\U0001F600\tb")), "a???b");
    EXPECT_DOUBLE_EQ(helvetica->textWidth(QString::fromUtf8("\u0416\u0416"), 10),
                     helvetica->textWidth(QStringLiteral("??"), 10));

    // Symbol keeps its own encoding: "a" is the glyph at code 97 (alpha, 631 units wide).
    auto symbol = makeStandardFont(12);
    ASSERT_NE(symbol, nullptr);
    EXPECT_EQ(symbol->encode(QStringLiteral("a")), "a");
    EXPECT_NEAR(symbol->textWidth(QStringLiteral("a"), 10), 6.31, 1e-6);
}

TEST(StandardFont, VerticalMetricsScaleWithTheSize) {
    auto times = makeStandardFont(8);
    ASSERT_NE(times, nullptr);
    // Times: ascender near 0.68 em, descender near 0.22 em, underline just below the baseline.
    EXPECT_NEAR(times->textHeight(100), 68.3, 1.5);
    EXPECT_NEAR(times->descent(100), 21.7, 1.5);
    EXPECT_DOUBLE_EQ(times->textHeight(20), times->textHeight(100) / 5);
    EXPECT_GT(times->underlinePosition(100), 0);
    EXPECT_LT(times->underlinePosition(100), times->descent(100));
    EXPECT_GT(times->underlineThickness(100), 2);
    EXPECT_LT(times->underlineThickness(100), 10);
}

TEST(AfmMetrics, UnreadableOrEmptyFilesGiveNoMetrics) {
    QTemporaryDir dir;
    const QString truncated = dir.filePath(QStringLiteral("truncated.afm"));
    QFile file(truncated);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("StartFontMetrics 3.0\nFontName Broken\nAscender 700\nStartCharMetrics 2\n");
    file.close();
    EXPECT_EQ(loadAfmMetrics(truncated.toStdString()), nullptr);
    EXPECT_EQ(loadAfmMetrics(dir.filePath(QStringLiteral("missing.afm")).toStdString()), nullptr);
    EXPECT_EQ(loadAfmMetrics(dir.path().toStdString()), nullptr);  // a folder
}

TEST(FontRequest, ReadsFamilyStyleAndCharset) {
    struct Case {
        const char* text;
        const char* family;
        bool bold;
        bool italic;
    } cases[] = {
        {"Arial [BoldItalic] {1252}", "Arial", true, true},
        {"Arial {1252}", "Arial", false, false},
        {"  Times New Roman [Bold] ", "Times New Roman", true, false},
        {"DejaVu Sans [Italic]", "DejaVu Sans", false, true},
        {"DejaVu Sans", "DejaVu Sans", false, false},
    };
    for (const auto& c : cases) {
        const FontRequest request = parseFontRequest(QString::fromUtf8(c.text));
        EXPECT_EQ(request.family, QString::fromUtf8(c.family)) << c.text;
        EXPECT_EQ(request.bold, c.bold) << c.text;
        EXPECT_EQ(request.italic, c.italic) << c.text;
    }
}

TEST(TrueTypeFont, FindsTheInstalledFaceOfTheStyle) {
    struct Case {
        const char* request;
        const char* name;
    } cases[] = {
        {"Liberation Sans {1252}", "LiberationSans"},
        {"Liberation Sans [Bold] {1252}", "LiberationSans-Bold"},
        {"DejaVu Serif [BoldItalic] {1252}", "DejaVuSerif-BoldItalic"},
        // Arial is measured with its metric twin and named as asked, for readers that have it.
        {"Arial [Italic] {1252}", "Arial,Italic"},
        {"Times New Roman [BoldItalic] {1252}", "TimesNewRoman,BoldItalic"},
        // No bold face in the family: the reader is asked to embolden the regular one.
        {"DejaVu Math TeX Gyre [Bold] {1252}", "DejaVuMathTeXGyre-Regular,Bold"},
    };
    for (const auto& c : cases) {
        auto font = makeTrueTypeFont(QString::fromUtf8(c.request));
        ASSERT_NE(font, nullptr) << c.request;
        EXPECT_EQ(font->name(), QString::fromUtf8(c.name)) << c.request;
    }
}

TEST(TrueTypeFont, MissingFamiliesGiveNoFont) {
    EXPECT_EQ(makeTrueTypeFont(QStringLiteral("No Such Family Qzx {1252}")), nullptr);
    EXPECT_EQ(makeTrueTypeFont(QStringLiteral("No Such Family Qzx [Bold] {1252}")), nullptr);
    EXPECT_EQ(makeTrueTypeFont(QStringLiteral(" {1252}")), nullptr);
    EXPECT_EQ(makeSubsettedFont(QStringLiteral("No Such Family Qzx"), QStringLiteral("abc")),
              nullptr);
    EXPECT_EQ(makeSubsettedFont(QString(), QString()), nullptr);
}

TEST(TrueTypeFont, MeasuresWithTheFaceAdvances) {
    // Liberation Sans carries Arial's advances (2048 units to the em): H 1479, e 1139, l 455,
    // o 1139; the bold face: H 1479, e 1139, l 569, o 1251.
    auto regular = makeTrueTypeFont(QStringLiteral("Liberation Sans {1252}"));
    auto bold = makeTrueTypeFont(QStringLiteral("Arial [Bold] {1252}"));
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    EXPECT_NEAR(regular->textWidth(QStringLiteral("Hello"), 10),
                (1479 + 1139 + 455 + 455 + 1139) * 10 / 2048.0, 1e-3);
    EXPECT_NEAR(bold->textWidth(QStringLiteral("Hello"), 10),
                (1479 + 1139 + 569 + 569 + 1251) * 10 / 2048.0, 1e-3);
    // Not embedded, so Windows-1252 only.
    EXPECT_EQ(regular->encode(QString::fromUtf8("\u00C4\u0416")), std::string("\xC4?"));
    EXPECT_NEAR(regular->textHeight(10), 1854 * 10 / 2048.0, 1e-3);
    EXPECT_NEAR(regular->descent(10), 434 * 10 / 2048.0, 1e-3);
}

TEST(SubsetFont, ShapesAnyScriptTheFontCovers) {
    auto font = makeSubsettedFont(QStringLiteral("DejaVu Sans"), QString());
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->name(), QStringLiteral("DejaVuSans"));
    // Two bytes a glyph, and no .notdef for Cyrillic or Arabic.
    for (const char* text : {"Привет", "مرحبا", "Hello"}) {
        const std::string encoded = font->encode(QString::fromUtf8(text));
        ASSERT_EQ(encoded.size() % 2, 0u);
        ASSERT_FALSE(encoded.empty());
        for (size_t i = 0; i < encoded.size(); i += 2) {
            EXPECT_TRUE(encoded[i] != 0 || encoded[i + 1] != 0) << text;
        }
        EXPECT_GT(font->textWidth(QString::fromUtf8(text), 12), 0) << text;
    }
    // Arabic letters join: meem starting a word is not the isolated meem.
    const std::string word = font->encode(QString::fromUtf8("مرحبا"));
    const std::string isolated = font->encode(QString::fromUtf8("م"));
    EXPECT_EQ(word.size(), 10u);
    EXPECT_EQ(word.find(isolated), std::string::npos);
    // Drawn right to left: the word's first letter is its last glyph.
    const std::string initialMeem = font->encode(QString::fromUtf8("مم")).substr(2, 2);
    EXPECT_EQ(word.substr(8, 2), initialMeem);
}

TEST(SubsetFont, WidthFollowsTheShapedGlyphs) {
    auto font = makeSubsettedFont(QStringLiteral("Liberation Sans"), QString());
    auto reference = makeTrueTypeFont(QStringLiteral("Liberation Sans {1252}"));
    ASSERT_NE(font, nullptr);
    ASSERT_NE(reference, nullptr);
    // Latin text without kerning measures as the plain advances do.
    for (const char* text : {"Hello", "AVATAR Tower", "\u00C4\u00D6\u00DC"}) {
        EXPECT_NEAR(font->textWidth(QString::fromUtf8(text), 24),
                    reference->textWidth(QString::fromUtf8(text), 24), 1e-6)
            << text;
    }
    EXPECT_DOUBLE_EQ(font->textWidth(QString(), 24), 0);
}

// Documents are stamped on several threads at once; each has its own font objects over the shared,
// cached faces and metrics.
TEST(SubsetFont, FontsOnSeveralThreadsAtOnceGiveTheSameResult) {
    const QString text = QString::fromUtf8(
        "Seite 1 \u041F\u0440\u0438\u0432\u0435\u0442 "
        "\u0645\u0631\u062D\u0628\u0627");
    auto measure = [&text] {
        std::string bytes;
        double width = 0;
        std::unique_ptr<PdfFont> fonts[] = {
            makeSubsettedFont(QStringLiteral("DejaVu Sans [Bold]"), text),
            makeTrueTypeFont(QStringLiteral("Liberation Serif {1252}")), makeStandardFont(9)};
        for (auto& font : fonts) {
            if (!font) return std::make_pair(std::string("no font"), 0.0);
            bytes += font->encode(text);
            width += font->textWidth(text, 12);
        }
        return std::make_pair(bytes, width);
    };
    std::vector<std::pair<std::string, double>> results(4);
    std::vector<std::thread> threads;
    for (auto& result : results) threads.emplace_back([&result, &measure] { result = measure(); });
    for (auto& thread : threads) thread.join();
    const auto expected = measure();
    ASSERT_NE(expected.first, "no font");
    for (const auto& result : results) {
        EXPECT_EQ(result.first, expected.first);
        EXPECT_DOUBLE_EQ(result.second, expected.second);
    }
}

TEST(BidiRuns, OrdersRunsAsTheyAreSeen) {
    struct Case {
        const char* text;
        std::vector<DirectionalRun> runs;  // visual order
    } cases[] = {
        {"Hello world", {{0, 11, false}}},
        {"abc \u0645\u0631\u062D\u0628\u0627 def", {{0, 4, false}, {4, 5, true}, {9, 4, false}}},
        // A right-to-left line: the number stays left to right, to the left of the word.
        {"\u0645\u0631\u062D\u0628\u0627 123", {{6, 3, false}, {0, 6, true}}},
        // Two Arabic words around a Latin one: the Latin run sits between them, reversed order.
        {"\u0645\u0631 ab \u062D\u0628", {{5, 3, true}, {3, 2, false}, {0, 3, true}}},
        // Brackets around left-to-right text after left-to-right text stay with it.
        {"\u0645\u0631\u062D\u0628\u0627 123 abc (x)",
         {{10, 7, false}, {9, 1, true}, {6, 3, false}, {0, 6, true}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto runs = visualRuns(QString::fromUtf8(c.text));
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].start, c.runs[i].start) << i;
            EXPECT_EQ(runs[i].length, c.runs[i].length) << i;
            EXPECT_EQ(runs[i].rightToLeft, c.runs[i].rightToLeft) << i;
        }
    }
}

}  // namespace
}  // namespace vellora
