/*
 * Tests CWatermarkData, a list entry that holds one record of five kinds and takes its kind number
 * and kind word from the record it holds. SetType replaces the record with a fresh one of the
 * chosen kind, and SetImage copies an editor's record and name into the entry. Copies and
 * assignments give each entry its own record. The free functions findByName and
 * uniqueWatermarkName search and number names in a CWatermarkList without regard to case.
 */
#include "model/watermark_data.h"

#include <gtest/gtest.h>

using namespace vellora;

// Kinds run from 0 to 4; both -1 on an entry without a record and 5 are ignored, leaving no record
// and an empty kind word.
TEST(WatermarkData, FreshEntryHasNoKindAndSetTypeMinusOneCreatesNothing) {
    CWatermarkData entry;
    EXPECT_EQ(entry.WMType(), -1);
    EXPECT_EQ(entry.ThumbIndex, -1);
    EXPECT_EQ(entry.WMOnCheck, 0);
    entry.SetType(-1);
    entry.SetType(5);
    EXPECT_EQ(entry.WMType(), -1);
    EXPECT_TRUE(entry.WMstrType().isEmpty());
    EXPECT_FALSE(entry.pText() || entry.pDateTime() || entry.pImage() || entry.pPDF() ||
                 entry.pShape());
}

TEST(WatermarkData, SetTypeCreatesTheNewRecordOfTheKindAndItsWord) {
    struct Case {
        int kind;
        const char* word;
        const char* name;
    };
    // Each kind's fresh record carries its own default name, read back through recordName.
    const Case cases[] = {{0, "Text", "Text Watermark"},
                          {1, "Dynamic", "Dynamic Datetime watermark"},
                          {2, "Image", "Image Watermark"},
                          {3, "PDF", "Vellora"},
                          {4, "Shape", "Shape Watermark"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.word);
        CWatermarkData entry;
        entry.SetType(c.kind);
        EXPECT_EQ(entry.WMType(), c.kind);
        EXPECT_EQ(entry.WMstrType(), c.word);
        EXPECT_EQ(entry.recordName(), c.name);
        // Exactly one of the five record pointers is non-null after SetType.
        const int present = !!entry.pText() + !!entry.pDateTime() + !!entry.pImage() +
                            !!entry.pPDF() + !!entry.pShape();
        EXPECT_EQ(present, 1);
    }
    // The kind follows the record it holds.
    CWatermarkData held;
    held.record = SImageWM();
    EXPECT_EQ(held.WMType(), kImageKind);
    EXPECT_EQ(held.WMstrType(), "Image");
    // -1 renews the record of the current kind.
    CWatermarkData entry;
    entry.SetType(kShapeKind);
    entry.pShape()->Type = 0;
    entry.SetType(-1);
    // 2 is the fresh shape record's Type, so the record edited to 0 was replaced.
    EXPECT_EQ(entry.pShape()->Type, 2);
}

TEST(WatermarkData, CopiesOwnTheirRecords) {
    CWatermarkData source;
    source.SetType(kPdfKind);
    source.pPDF()->arrRange = {1, 2};
    source.WMName = "Stamp";

    // Changes made through the copy's pointer must not reach the source, so the copy holds a
    // record of its own.
    CWatermarkData copy(source);
    copy.pPDF()->arrRange.append(3);
    copy.pPDF()->Password = "secret";
    EXPECT_EQ(source.pPDF()->arrRange, QList<int>({1, 2}));
    EXPECT_TRUE(source.pPDF()->Password.isEmpty());

    CWatermarkData assigned;
    assigned.SetType(kTextKind);
    assigned = source;
    // Assignment drops the text record the target had and takes a PDF record at its own address.
    EXPECT_FALSE(assigned.pText());
    ASSERT_TRUE(assigned.pPDF());
    EXPECT_NE(assigned.pPDF(), source.pPDF());
    EXPECT_EQ(assigned.WMName, "Stamp");
    assigned = assigned;  // self-assignment keeps the record
    ASSERT_TRUE(assigned.pPDF());
    EXPECT_EQ(assigned.pPDF()->arrRange, QList<int>({1, 2}));
}

TEST(WatermarkData, TakeOverCopiesTheEditorsRecordAndName) {
    CWatermarkData entry;
    entry.SetType(kTextKind);
    SImageWM image;
    image.Name = "Logo";
    image.ImgPath = "/tmp/logo.png";
    // SetImage switches the kind to image, drops the text record and takes the record's Name as
    // the entry name.
    entry.SetImage(image);
    EXPECT_EQ(entry.WMType(), kImageKind);
    EXPECT_EQ(entry.WMstrType(), "Image");
    EXPECT_EQ(entry.WMName, "Logo");
    ASSERT_TRUE(entry.pImage());
    EXPECT_EQ(*entry.pImage(), image);
    EXPECT_FALSE(entry.pText());  // no stale record of the old kind

    image.Rotation = 90;
    // With an image record already present, the new values go into it and the kind stays image.
    entry.SetImage(image);  // into the existing record
    EXPECT_EQ(entry.pImage()->Rotation, 90);
}

// findByName returns the index of a full match ignoring case, or -1. uniqueWatermarkName appends a
// number in brackets, here (2) because "logo(1)" is taken.
TEST(WatermarkData, NamesAreFoundAndMadeUniqueWithoutRegardToCase) {
    CWatermarkList list;
    for (const char* name : {"Text Watermark", "Logo", "logo(1)"}) {
        CWatermarkData entry;
        entry.SetType(kTextKind);
        entry.setName(name);
        list.append(entry);
    }
    EXPECT_EQ(findByName(list, "text watermark"), 0);
    EXPECT_EQ(findByName(list, "LOGO(1)"), 2);
    EXPECT_EQ(findByName(list, "Log"), -1);
    EXPECT_EQ(uniqueWatermarkName(list, "LOGO"), "LOGO(2)");
    EXPECT_EQ(uniqueWatermarkName(list, "Stamp"), "Stamp");
    // The entry being edited keeps its own name, and may take a numbered name it already has.
    EXPECT_EQ(uniqueWatermarkName(list, "logo", 1), "logo");
    EXPECT_EQ(uniqueWatermarkName(list, "LOGO", 2), "LOGO(1)");
    // Working out a unique name does not rename any entry.
    EXPECT_EQ(list[1].pText()->Name, "Logo");
}
