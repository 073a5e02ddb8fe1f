#include "model/watermark_number_check.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cmath>

#include "model/file_bytes.h"
#include "model/watermark_list_store.h"

using namespace vellora;

namespace {

// One section of each kind; `keys` are added to the section of `kind`.
QByteArray listWith(int kind, const QByteArray& keys) {
    QByteArray text = "[Main]\nFileCount=1\n[WatermarkList0]\nWMType=" + QByteArray::number(kind) +
                      "\nWMName=W\n";
    return text + keys;
}

}  // namespace

// Every number a list may hold is held to its control's range: not a number, the infinities,
// negative sizes and huge values are read as the value a new record holds (the window), or
// named (the command line).
TEST(WatermarkNumberCheck, OutOfRangeNumbersReadAsTheControlsDefault) {
    const struct {
        int kind;
        QByteArray line;
        const char* key;
    } cases[] = {
        {kTextKind, "TextWMCharSize=1000000", "TextWMCharSize"},
        {kTextKind, "TextWMCharSize=0", "TextWMCharSize"},
        {kTextKind, "TextWMPTop=nan", "TextWMPTop"},
        {kTextKind, "TextWMPLeft=inf", "TextWMPLeft"},
        {kTextKind, "TextWMPRight=-1", "TextWMPRight"},
        {kTextKind, "TextWMPOffX=1e300", "TextWMPOffX"},
        {kTextKind, "TextWMRotation=-361", "TextWMRotation"},
        {kTextKind, "TextWMEffectOp=101", "TextWMEffectOp"},
        {kTextKind, "TextWMSWDistance=-inf", "TextWMSWDistance"},
        {kTextKind, "TextWMCharClr=-1", "TextWMCharClr"},
        {kTextKind, "TextWMPosition=9", "TextWMPosition"},
        {kDateTimeKind, "DateTimeWMPX=1e30", "DateTimeWMPX"},
        {kDateTimeKind, "DateTimeWMPageLineStyle=5", "DateTimeWMPageLineStyle"},
        {kImageKind, "ImageWMPWidth=-5", "ImageWMPWidth"},
        {kImageKind, "ImageWMRotation=-90", "ImageWMRotation"},
        {kPdfKind, "PDFWMPHeight=nan", "PDFWMPHeight"},
        {kPdfKind, "PDFWMEffOpacity=-1", "PDFWMEffOpacity"},
        {kShapeKind, "ShapeWMLineWeight=13", "ShapeWMLineWeight"},
        {kShapeKind, "ShapeWMArcRadius=1e308", "ShapeWMArcRadius"},
        {kShapeKind, "ShapeWMUnits=7", "ShapeWMUnits"},
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("hostile.wlis");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line.toStdString());
        writeBytes(path, listWith(c.kind, c.line + "\n"));
        CWatermarkList raw;
        WatermarkLoadOptions asRead;
        asRead.settleOutOfRange = false;
        ASSERT_TRUE(LoadWatermarks(raw, path, asRead));
        ASSERT_EQ(raw.size(), 1);
        const QList<OutOfRangeNumber> found = outOfRangeNumbers(raw[0]);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0].key, QLatin1String(c.key));

        CWatermarkList settled;
        ASSERT_TRUE(LoadWatermarks(settled, path));
        CWatermarkData fresh;
        fresh.SetType(c.kind);
        fresh.setName("W");
        EXPECT_TRUE(outOfRangeNumbers(settled[0]).isEmpty());
        // Settled to the new record's value: written out, the entry equals a fresh one.
        IniFile a, b;
        writeWatermarkEntry(settled[0], "S", a);
        writeWatermarkEntry(fresh, "S", b);
        EXPECT_EQ(a.toBytes(), b.toBytes());
    }
}

TEST(WatermarkNumberCheck, RangesFollowTheUnitAndPercent) {
    CWatermarkData entry;
    entry.SetType(kTextKind);
    STextWM& r = *entry.pText();
    r.Percentage = 0;
    r.Units = kUnitPoints;
    r.Top = 842;  // the whole nominal page height in points
    r.Left = 595;
    r.Bottom = r.Right = 0;
    EXPECT_TRUE(outOfRangeNumbers(entry).isEmpty());
    r.Units = kUnitInches;  // 842 inches is far beyond a page
    const QList<OutOfRangeNumber> found = outOfRangeNumbers(entry);
    ASSERT_EQ(found.size(), 2);
    EXPECT_EQ(describeOutOfRange(found[0]), "TextWMTop is 842, outside 0 to 12");
    r.Percentage = 1;
    r.Top = 100;
    r.Left = 100.5;
    ASSERT_EQ(outOfRangeNumbers(entry).size(), 1);
    EXPECT_EQ(settleOutOfRangeNumbers(entry), 1);
    EXPECT_EQ(r.Left, 20.0);
    EXPECT_EQ(r.Top, 100.0);
    // Where even the new record's value lies outside (20 inches of a 12-inch page), the value is
    // held to the range instead.
    r.Percentage = 0;
    r.Top = std::nan("");
    r.Bottom = 20;
    EXPECT_EQ(settleOutOfRangeNumbers(entry), 3);  // Top, Bottom and Left
    EXPECT_EQ(r.Top, 0.0);
    EXPECT_EQ(r.Bottom, 12.0);
    EXPECT_EQ(r.Left, 9.0);
    EXPECT_TRUE(outOfRangeNumbers(entry).isEmpty());
}
