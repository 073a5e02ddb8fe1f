/*
 * Tests the functions that write and read each watermark record kind as a block of prefixed keys
 * in one INI section, such as TextWMName or PDFWMarrRange0. Each Write and Read function takes
 * either an IniFile in memory or a file path, and each Read also takes a defaults record for
 * missing keys. The checks pin the exact key order and value formats, the 259-character cut of
 * ordinary strings against uncut paths, the splitting of a PDF page list over numbered keys, and
 * the scrambling of the PDF password.
 */
#include "model/watermark_key_blocks.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "model/password_scrambling.h"

using namespace vellora;

namespace {

// Keys of the section in file order, each without the kind prefix.
QStringList keysOf(const IniFile& file, const QString& prefix) {
    // Rebuilds the key list from the bytes, so it shows the order of the keys in the file; section
    // headers do not match the prefix, and the text after '=' is dropped.
    QStringList keys;
    const QString text = QString::fromUtf8(file.toBytes());
    for (const QString& line : text.split(u'\n'))
        if (line.startsWith(prefix)) keys.append(line.mid(prefix.size()).section(u'=', 0, 0));
    return keys;
}

// Turns a blank-separated key list into a QStringList for comparison.
QStringList split(const char* list) {
    return QString::fromLatin1(list).split(u' ');
}

// One record of each kind, written to a file in sections 0 to 4 and read back.
struct Records {
    STextWM text;
    SDateTimeWM dateTime;
    SImageWM image;
    SPDFWM pdf;
    SShapeWM shape;
};

// Writes each kind to its own section of one file, reads all five back with default records as
// fallbacks, and compares whole records; a failed write stops the helper at once.
void expectRoundTrip(const Records& r, const QString& path) {
    ASSERT_TRUE(WriteTextWM(r.text, "WatermarkList0", path));
    ASSERT_TRUE(WriteDateTimeWM(r.dateTime, "WatermarkList1", path));
    ASSERT_TRUE(WriteImageWM(r.image, "WatermarkList2", path));
    ASSERT_TRUE(WritePDFWM(r.pdf, "WatermarkList3", path));
    ASSERT_TRUE(WriteShapeWM(r.shape, "WatermarkList4", path));
    Records back;
    ReadTextWM(back.text, STextWM{}, "WatermarkList0", path);
    ReadDateTimeWM(back.dateTime, SDateTimeWM{}, "WatermarkList1", path);
    ReadImageWM(back.image, SImageWM{}, "WatermarkList2", path);
    ReadPDFWM(back.pdf, SPDFWM{}, "WatermarkList3", path);
    ReadShapeWM(back.shape, SShapeWM{}, "WatermarkList4", path);
    EXPECT_EQ(back.text, r.text);
    EXPECT_EQ(back.dateTime, r.dateTime);
    EXPECT_EQ(back.image, r.image);
    EXPECT_EQ(back.pdf, r.pdf);
    EXPECT_EQ(back.shape, r.shape);
}

}  // namespace

// Pins some key texts of a default text record: a colour as a decimal int, reals with five
// decimals, date and time formats written as they are, and -1 for an unset selection.
TEST(WatermarkKeyBlocks, NewTextRecordWritesTheExactKeyTexts) {
    IniFile file;
    WriteTextWM(STextWM{}, "WatermarkList0", file);
    const QString text = QString::fromUtf8(file.toBytes());
    EXPECT_TRUE(text.contains("\nTextWMCharClr=16711680\n"));
    EXPECT_TRUE(text.contains("\nTextWMPTop=168.00000\n"));
    EXPECT_TRUE(text.contains("\nTextWMFormatDate=%A,%B %d,%Y\n"));
    EXPECT_TRUE(text.contains("\nTextWMFormatTime=%#I:%M:%S %p\n"));
    EXPECT_TRUE(text.contains("\nTextWMOffX=0.07000\n"));
    EXPECT_TRUE(text.contains("\nTextWMLinkPageCBSel=-1\n"));
}

// The default two-page PDF list still fits on one line, so arrRange0 is followed directly by the
// line count arrRangeLine.
TEST(WatermarkKeyBlocks, EveryKindWritesAllItsKeysInOrder) {
    IniFile file;
    WriteTextWM(STextWM{}, "T", file);
    WriteDateTimeWM(SDateTimeWM{}, "D", file);
    WriteImageWM(SImageWM{}, "I", file);
    SPDFWM pdf;
    pdf.arrRange = {2, 4};
    WritePDFWM(pdf, "P", file);
    WriteShapeWM(SShapeWM{}, "S", file);

    EXPECT_EQ(keysOf(file, "TextWM"),
              split("Name Text TextShow Font StandardFont EmFont CharSize CharClr Bold Italic "
                    "Underline FixOrFit AsBK TileStyle POffX POffY Position PTop PBottom PLeft "
                    "PRight Percentage OffX OffY Top Bottom Left Right Units EffectOp Rotation "
                    "Shadow SWOpacity SWAngle SWDistance SWColor PageRGSel PageOnSel PageNum "
                    "AppLink LinkSel LinkWeb LinkPage LinkPageCBSel LinkPDFPath LinkOtherPage "
                    "LinkBorder FormatDate FormatTime UseDate DateFormat strDateFormat UseTime "
                    "TimeFormat strTimeFormat"));
    EXPECT_EQ(keysOf(file, "DateTimeWM"),
              split("Name Format Text PX PY X Y Font CharSize CharClr Position PTop PBottom "
                    "PLeft PRight Percentage Top Bottom Left Right Units PageRGSel PageOnSel "
                    "PageNum PageBorder PageBorderClr PageFill PageFillColor PageLineTK "
                    "PageLineStyle"));
    EXPECT_EQ(keysOf(file, "ImageWM"),
              split("Name ImgPath PWidth PHeight Width Height Fit Stretch Position PTop "
                    "PBottom PLeft PRight Percentage Top Bottom Left Right Units EffOpacity "
                    "Rotation AsBK Transparent TSClr PageRGSel PageOnSel PageNum AppLink LinkSel "
                    "LinkWeb LinkPage LinkPageCBSel LinkPDFPath LinkOtherPage LinkBorder"));
    EXPECT_EQ(keysOf(file, "PDFWM"),
              split("Name Path Password PageCount arrRange0 arrRangeLine RangeSel Range "
                    "EffOpacity AsBK PWidth PHeight Width Height Fit Stretch Position PTop "
                    "PBottom PLeft PRight Percentage Top Bottom Left Right Units PageRGSel "
                    "PageOnSel PageNum"));
    EXPECT_EQ(keysOf(file, "ShapeWM"),
              split("Name Type PWidth PHeight Width Height Fit Stretch EffOpacity Rotation AsBK "
                    "Position PTop PBottom PLeft PRight Percentage Top Bottom Left Right Units "
                    "FillClr FillMode LineClr LineStyle LineDashed LineWeight ArcRadius "
                    "PageRGSel PageOnSel PageNum AppLink LinkSel LinkWeb LinkPage LinkPageCBSel "
                    "LinkPDFPath LinkOtherPage LinkBorder"));
}

// Reading fills every field. Absent keys take the defaults record's value, while keys that are
// present but empty or not numbers read as 0 or an empty string.
TEST(WatermarkKeyBlocks, MissingKeysReadAsTheDefaultsAndNonNumbersAsZero) {
    IniFile file;
    file.setContents(
        "[OnlyName]\nTextWMName=Draft\n"
        "[Shape]\nShapeWMArcRadius=abc\nShapeWMLineWeight=\nShapeWMName=\n");
    STextWM text;
    // 99 is not the default, so the comparison passes only if CharSize was set from the defaults
    // record.
    text.CharSize = 99;  // overwritten: every field is read
    ReadTextWM(text, STextWM{}, "OnlyName", file);
    STextWM expected;
    expected.Name = "Draft";
    EXPECT_EQ(text, expected);

    SShapeWM shape;
    ReadShapeWM(shape, SShapeWM{}, "Shape", file);
    EXPECT_EQ(shape.ArcRadius, 0.0);
    EXPECT_EQ(shape.LineWeight, 0);
    EXPECT_EQ(shape.Name, "");
    // Width is absent from [Shape], so the defaults record's 2.38 is taken.
    EXPECT_DOUBLE_EQ(shape.Width, 2.38);

    // OnlyName has no shape keys, so ArcRadius falls back to the default 0.07, replacing the 0
    // read before.
    ReadShapeWM(shape, SShapeWM{}, "OnlyName", file);
    EXPECT_DOUBLE_EQ(shape.ArcRadius, 0.07);

    // A whole missing section or file gives the defaults record.
    SPDFWM pdf;
    // The old page list must be replaced by the default, both for an absent section and for a file
    // that does not exist.
    pdf.arrRange = {5};
    ReadPDFWM(pdf, SPDFWM{}, "Absent", file);
    EXPECT_EQ(pdf, SPDFWM{});
    ReadPDFWM(pdf, SPDFWM{}, "Absent", QStringLiteral("/no/such/file.wlis"));
    EXPECT_EQ(pdf, SPDFWM{});
}

TEST(WatermarkKeyBlocks, LongStringsComeBackCutTo259Characters) {
    QTemporaryDir dir;
    const QString path = dir.filePath("list.wlis");
    STextWM text;
    // A web link is an ordinary string and is cut like any readString value: 20 + 280 = 300
    // characters come back as 259.
    text.LinkWeb = "https://example.com/" + QString(280, u'a');
    ASSERT_TRUE(WriteTextWM(text, "WatermarkList0", path));
    STextWM back;
    ReadTextWM(back, STextWM{}, "WatermarkList0", path);
    EXPECT_EQ(back.LinkWeb, text.LinkWeb.left(259));
}

TEST(WatermarkKeyBlocks, SourcePagesSplitOverLinesOfAbout250Characters) {
    IniFile file;
    SPDFWM pdf;
    for (int page = 1; page <= 100; ++page) pdf.arrRange.append(page);
    WritePDFWM(pdf, "P", file);

    QString expected0, expected1;
    for (int page = 1; page <= 87; ++page) expected0 += QString::number(page) + u',';
    for (int page = 88; page <= 100; ++page) expected1 += QString::number(page) + u',';
    EXPECT_EQ(expected0.size(), 252);
    EXPECT_EQ(file.readString("P", "PDFWMarrRange0"), expected0);
    EXPECT_EQ(file.readString("P", "PDFWMarrRange1"), expected1);
    // The line count holds the number of page keys written, 2 here, and no third key exists.
    EXPECT_EQ(file.readInt("P", "PDFWMarrRangeLine", 0), 2);
    EXPECT_FALSE(file.hasKey("P", "PDFWMarrRange2"));

    SPDFWM back;
    ReadPDFWM(back, SPDFWM{}, "P", file);
    EXPECT_EQ(back.arrRange, pdf.arrRange);

    // An empty list is one empty line.
    IniFile empty;
    // An empty list still writes arrRange0 with an empty value and a line count of 1.
    WritePDFWM(SPDFWM{}, "P", empty);
    EXPECT_TRUE(empty.hasKey("P", "PDFWMarrRange0"));
    EXPECT_EQ(empty.readString("P", "PDFWMarrRange0", "x"), "");
    EXPECT_EQ(empty.readInt("P", "PDFWMarrRangeLine", 0), 1);
}

// Reading takes every run of digits in a line as a page, so other separators, empty fields and a
// minus sign do not matter; "-4" reads as 4.
TEST(WatermarkKeyBlocks, SourcePagesAreTheDigitRunsOfTheirLines) {
    IniFile file;
    file.setContents(
        "[A]\nPDFWMarrRange0=3,7,12,\n"
        "[B]\nPDFWMarrRangeLine=3\nPDFWMarrRange0=1;2 x3\nPDFWMarrRange2=-4,,5\n"
        "[C]\nPDFWMarrRangeLine=2000000000\nPDFWMarrRange0=9,\n");
    SPDFWM pdf;
    ReadPDFWM(pdf, SPDFWM{}, "A", file);
    EXPECT_EQ(pdf.arrRange, QList<int>({3, 7, 12}));
    ReadPDFWM(pdf, SPDFWM{}, "B", file);
    EXPECT_EQ(pdf.arrRange, QList<int>({1, 2, 3, 4, 5}));
    ReadPDFWM(pdf, SPDFWM{}, "C", file);  // a damaged line count costs nothing
    EXPECT_EQ(pdf.arrRange, QList<int>({9}));
}

// The key holds ScramblePassword of the text, the plain text appears nowhere in the bytes, and
// reading unscrambles it again.
TEST(WatermarkKeyBlocks, PdfPasswordIsStoredScrambled) {
    IniFile file;
    SPDFWM pdf;
    pdf.Password = "s3cret";
    WritePDFWM(pdf, "P", file);
    EXPECT_EQ(file.readString("P", "PDFWMPassword"), ScramblePassword("s3cret"));
    EXPECT_FALSE(QString::fromUtf8(file.toBytes()).contains("s3cret"));
    SPDFWM back;
    ReadPDFWM(back, SPDFWM{}, "P", file);
    EXPECT_EQ(back.Password, "s3cret");
}

// Changes fields of every kind: a non-default colour, a negative rotation, reals with decimals, an
// unordered page list and a page-number string. Every record must come back equal.
TEST(WatermarkKeyBlocks, ChangedRecordsRoundTripThroughAFile) {
    QTemporaryDir dir;
    Records r;
    r.text.Name = "Draft";
    r.text.TextShow = "Page %PageNumber% of %PageCount%";
    r.text.CharClr = 0x00FF00;
    r.text.Rotation = -45;
    r.text.POffX = 12.5;
    r.text.strTimeFormat = "hh:mm";
    r.dateTime.Format = 3;
    r.dateTime.PX = 36.25;
    r.dateTime.PageLineStyle = 4;
    r.image.ImgPath = "/home/u/Pictures/logo.png";
    r.image.PWidth = 144.0;
    r.image.TSClr = 0;
    r.image.LinkSel = 2;
    r.pdf.Path = "/srv/stamp.pdf";
    r.pdf.Password = "pw";
    r.pdf.arrRange = {3, 1, 2};
    r.pdf.Right = 2.5;
    r.shape.Type = 0;
    r.shape.ArcRadius = 0.5;
    r.shape.PageNum = "1,7,10-15,-1,-2";
    expectRoundTrip(r, dir.filePath("RunVar.ini"));
}

// Paths are never cut (a cut path names another file), and texts in quotes keep them.
TEST(WatermarkKeyBlocks, LongPathsAndQuotedTextsRoundTrip) {
    // Each path is 6 + 140 + 1 + 140 characters plus a file name, over 259, so any cut would show.
    // The quoted and blank-padded texts check that quote wrapping and kept blanks also hold
    // through the record functions.
    QTemporaryDir dir;
    const QString longFolder = "/data/" + QString(140, u'a') + "/" + QString(140, u'b');
    Records r;
    r.text.Name = "\"APPROVED\"";
    r.text.Text = "\"Draft\"";
    r.text.TextShow = " padded ";
    r.text.LinkPDFPath = longFolder + "/target.pdf";
    r.dateTime.Text = "\"{MM}\" ";
    r.image.ImgPath = longFolder + "/logo.png";
    r.image.LinkPDFPath = longFolder + "/other.pdf";
    r.pdf.Path = longFolder + "/stamp.pdf";
    r.shape.LinkPDFPath = longFolder + "/shape-target.pdf";
    expectRoundTrip(r, dir.filePath("RunVar.ini"));
}
