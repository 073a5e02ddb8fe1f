/*
 * Tests the functions that read watermark lists from INI-style files and write them back.
 * LoadWatermarks appends entries to a CWatermarkList, renames duplicate names without regard to
 * case and skips sections that have no valid kind. SaveWatermarkList rewrites the whole list, or
 * only the ticked entries when exporting. AppendWatermarks, SaveWatermark and SaveWatermarkCheck
 * update single sections of a file that already exists. Each test writes raw bytes or builds an
 * IniFile in memory, then reads the result back through IniFile accessors. Later tests check that
 * sections and keys the loader does not understand stay in the list and are written back
 * unchanged.
 */
#include "model/watermark_list_store.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include "model/file_bytes.h"

using namespace vellora;

namespace {

// Builds a fresh entry of one kind with the given name. ticked becomes WMOnCheck 1 or 0, the value
// the export reads to decide which entries it writes.
CWatermarkData entryOf(int kind, const QString& name, bool ticked) {
    CWatermarkData entry;
    entry.SetType(kind);
    entry.setName(name);
    entry.WMOnCheck = ticked ? 1 : 0;
    return entry;
}

// Collects each entry's WMName in list order, so one expectation can compare the naming of the
// whole list, numbered duplicates included.
QStringList namesOf(const CWatermarkList& list) {
    QStringList names;
    for (const CWatermarkData& entry : list) names.append(entry.WMName);
    return names;
}

// Two image sections that share the name Logo, the first ticked and the second not. Loading them
// exercises the renaming of the second.
const QByteArray kTwoLogos =
    "[Main]\nFileCount=2\n"
    "[WatermarkList0]\nWMType=2\nWMstrType=Image\nWMOnCheck=1\nWMName=Logo\nImageWMName=Logo\n"
    "[WatermarkList1]\nWMType=2\nWMstrType=Image\nWMOnCheck=0\nWMName=Logo\nImageWMName=Logo\n";

}  // namespace

// Loading appends to the list rather than replacing it, so a name must be unique among the entries
// already there as well as among those earlier in the same file.
TEST(WatermarkListStore, NamesAreMadeUniqueOnLoadAndImport) {
    QTemporaryDir dir;
    const QString path = dir.filePath("logos.wlis");
    writeBytes(path, kTwoLogos);

    CWatermarkList list;
    ASSERT_TRUE(LoadWatermarks(list, path));
    // The first Logo keeps its name and the second takes the lowest free suffix, (1).
    EXPECT_EQ(namesOf(list), QStringList({"Logo", "Logo(1)"}));
    EXPECT_EQ(list[1].pImage()->Name, "Logo(1)");  // record name follows
    EXPECT_EQ(list[0].WMOnCheck, 1);               // stored marks are kept
    EXPECT_EQ(list[1].WMOnCheck, 0);

    ASSERT_TRUE(LoadWatermarks(list, path));  // importing the same file again
    // The list already holds Logo and Logo(1). The file's first Logo collides, finds (1) taken and
    // becomes Logo(2). The second then becomes Logo(3).
    EXPECT_EQ(namesOf(list), QStringList({"Logo", "Logo(1)", "Logo(2)", "Logo(3)"}));

    // Without regard to case.
    CWatermarkList other{entryOf(kImageKind, "Logo", true)};
    // A text section named logo collides with the existing Logo although the case differs. The new
    // entry keeps its own spelling and takes the suffix.
    writeBytes(path,
               "[Main]\nFileCount=1\n[WatermarkList0]\nWMType=0\nWMName=logo\nTextWMName=logo\n");
    ASSERT_TRUE(LoadWatermarks(other, path));
    EXPECT_EQ(namesOf(other), QStringList({"Logo", "logo(1)"}));
}

// Only entries with WMOnCheck 1 are exported, and their sections are renumbered from 0 with no
// gaps.
TEST(WatermarkListStore, ExportWritesOnlyTheTickedEntriesConsecutively) {
    QTemporaryDir dir;
    const QString path = dir.filePath("export.wlis");
    // A, C and E are ticked at positions 0, 2 and 4, so they must land in sections 0, 1 and 2.
    const CWatermarkList list{entryOf(kTextKind, "A", true), entryOf(kImageKind, "B", false),
                              entryOf(kShapeKind, "C", true), entryOf(kPdfKind, "D", false),
                              entryOf(kDateTimeKind, "E", true)};
    // The last argument selects ticked-only writing. With false, as in the later tests, every
    // entry is written.
    ASSERT_TRUE(SaveWatermarkList(list, path, true));

    const IniFile file(path);
    // FileCount equals the number of ticked entries, 3. The default -1 would show that the key is
    // missing.
    EXPECT_EQ(file.readInt("Main", "FileCount", -1), 3);
    EXPECT_EQ(file.sectionNames(),
              QStringList({"Main", "WatermarkList0", "WatermarkList1", "WatermarkList2"}));
    EXPECT_EQ(file.readString("WatermarkList1", "WMName"), "C");
    // Each section holds the kind word and the keys with that kind's prefix, here Shape and
    // ShapeWMName for the shape entry C.
    EXPECT_EQ(file.readString("WatermarkList1", "WMstrType"), "Shape");
    EXPECT_EQ(file.readString("WatermarkList1", "ShapeWMName"), "C");
    EXPECT_EQ(file.readString("WatermarkList2", "WMName"), "E");
    // Section 0 holds the text entry A, so no image-prefixed key appears there. Only the keys of
    // an entry's own kind are written.
    EXPECT_FALSE(file.hasKey("WatermarkList0", "ImageWMName"));

    CWatermarkList loaded;
    ASSERT_TRUE(LoadWatermarks(loaded, path));
    EXPECT_EQ(namesOf(loaded), QStringList({"A", "C", "E"}));
    EXPECT_EQ(loaded[2].WMType(), kDateTimeKind);

    // The dialog's name gets the extension unless it has it already.
    EXPECT_EQ(ExportWatermarkList(list, dir.filePath("mine")), dir.filePath("mine.wlis"));
    EXPECT_EQ(IniFile(dir.filePath("mine.wlis")).readInt("Main", "FileCount", -1), 3);
    // The extension check ignores case, so B.WLIS is kept as given.
    EXPECT_EQ(ExportWatermarkList(list, dir.filePath("B.WLIS")), dir.filePath("B.WLIS"));
    // A different extension is not replaced; .wlis is added after it.
    EXPECT_EQ(ExportWatermarkList(list, dir.filePath("list.txt")), dir.filePath("list.txt.wlis"));
    // A folder already has the target name, so the write fails and ExportWatermarkList returns an
    // empty path instead of a file name.
    QDir(dir.path()).mkdir("taken.wlis");
    EXPECT_EQ(ExportWatermarkList(list, dir.filePath("taken.wlis")), QString());
}

// Saving a shorter list over a longer one rewrites FileCount and the sections below it but leaves
// the higher sections in the file. Loading reads only indices below FileCount, so those sections
// stay unseen.
TEST(WatermarkListStore, ShorterListLeavesOldSectionsThatAreNeverRead) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RunVar.ini");
    CWatermarkList list;
    for (const char* name : {"A", "B", "C", "D", "E"}) list.append(entryOf(kTextKind, name, true));
    ASSERT_TRUE(SaveWatermarkList(list, path, false));
    // Index 3 is removed first so that index 1 still points at B. The list becomes A, C, E.
    list.removeAt(3);
    list.removeAt(1);
    ASSERT_TRUE(SaveWatermarkList(list, path, false));

    const IniFile file(path);
    EXPECT_EQ(file.readInt("Main", "FileCount", -1), 3);
    // WatermarkList4 from the five-entry save is still in the file, although FileCount is now 3.
    EXPECT_TRUE(file.hasSection("WatermarkList4"));
    CWatermarkList loaded;
    ASSERT_TRUE(LoadWatermarks(loaded, path));
    EXPECT_EQ(namesOf(loaded), QStringList({"A", "C", "E"}));
}

// The update functions only write into a file that already exists. On a missing file each returns
// false and creates nothing.
TEST(WatermarkListStore, UpdatesWriteTheirSectionsAndNeverCreateTheFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RunVar.ini");
    CWatermarkList list{entryOf(kTextKind, "A", false), entryOf(kShapeKind, "B", false)};

    EXPECT_FALSE(AppendWatermarks(list, path, 0));
    EXPECT_FALSE(SaveWatermark(list, 0, path));
    EXPECT_FALSE(SaveWatermarkCheck(0, path, 1));
    EXPECT_FALSE(QFile::exists(path));

    // After a full save, AppendWatermarks with start 2 writes only the entries from index 2 and
    // raises FileCount. Sections that were saved earlier keep their old content.
    ASSERT_TRUE(SaveWatermarkList(list, path, false));
    list.append(entryOf(kPdfKind, "C", true));
    list[0].pText()->CharSize = 72;
    ASSERT_TRUE(AppendWatermarks(list, path, 2));  // only the new tail
    IniFile file(path);
    EXPECT_EQ(file.readInt("Main", "FileCount", -1), 3);
    EXPECT_EQ(file.readString("WatermarkList2", "PDFWMName"), "C");
    // Section 0 still holds the value from the first save, 24 by this expectation. CharSize 72 was
    // set after that save, and the append does not rewrite index 0.
    EXPECT_EQ(file.readInt("WatermarkList0", "TextWMCharSize", -1), 24);

    // SaveWatermark rewrites entry 0's section, so 72 now reaches the file. SaveWatermarkCheck
    // writes the given tick 1 into section 1 although B is unticked in the list, and leaves that
    // section's other keys, such as ShapeWMName, as they were.
    ASSERT_TRUE(SaveWatermark(list, 0, path));
    ASSERT_TRUE(SaveWatermarkCheck(1, path, 1));
    file.load(path);
    EXPECT_EQ(file.readInt("WatermarkList0", "TextWMCharSize", -1), 72);
    EXPECT_EQ(file.readInt("WatermarkList1", "WMOnCheck", -1), 1);
    EXPECT_EQ(file.readString("WatermarkList1", "ShapeWMName"), "B");
}

// Sections whose WMType is missing or is no known kind are dropped. Kept entries get their kind
// word and record from the kind.
TEST(WatermarkListStore, LoadSkipsSectionsWithoutAValidKind) {
    QTemporaryDir dir;
    const QString path = dir.filePath("mixed.wlis");
    // Sections 0, 1 and 3 lack a usable kind (none, 7, -1). Section 2 has a rubbish kind word.
    // Section 4 has no WMName. Section 5 lies at FileCount 5, so it is past the last read index.
    writeBytes(path,
               "[Main]\nFileCount=5\n"
               "[WatermarkList0]\nWMName=no kind\n"
               "[WatermarkList1]\nWMType=7\nWMName=bad kind\n"
               "[WatermarkList2]\nWMType=4\nWMstrType=Rubbish\nWMName=Box\nShapeWMName=Box\n"
               "ShapeWMType=1\n"
               "[WatermarkList3]\nWMType=-1\nWMName=none\n"
               "[WatermarkList4]\nWMType=1\nDateTimeWMName=Date\n"
               "[WatermarkList5]\nWMType=abc\nWMName=Word\n");
    CWatermarkList list;
    ASSERT_TRUE(LoadWatermarks(list, path));  // FileCount 5: section 5 is never read
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].WMName, "Box");
    EXPECT_EQ(list[0].WMstrType(), "Shape");  // the kind word follows the kind
    EXPECT_EQ(list[0].pShape()->Type, 1);
    // The entry of WMType 1 loads with a date-time record, and its kind word reads Dynamic.
    EXPECT_EQ(list[1].WMstrType(), "Dynamic");
    EXPECT_EQ(list[1].WMName, "Date");  // named only in its record
    // The section gives no text, so the date-time record keeps the text a new record starts with.
    EXPECT_EQ(list[1].pDateTime()->Text, "print at:{MM-dd-yy}");

    // A kind that is not a number reads as 0, like every integer key.
    IniFile file(path);
    // Raising FileCount to 6 in memory brings section 5 into reach without touching the file. This
    // overload of LoadWatermarks reads an IniFile directly.
    file.writeInt("Main", "FileCount", 6);
    CWatermarkList more;
    LoadWatermarks(more, file);
    ASSERT_EQ(more.size(), 3);
    // WMType=abc reads as 0, which loads as a text entry.
    EXPECT_EQ(more[2].WMstrType(), "Text");
}

// A missing file returns false and leaves the entries already in the list untouched.
TEST(WatermarkListStore, DamagedOrMissingFilesLoadNothing) {
    QTemporaryDir dir;
    CWatermarkList list{entryOf(kTextKind, "Kept", true)};
    EXPECT_FALSE(LoadWatermarks(list, dir.filePath("absent.wlis")));
    EXPECT_EQ(namesOf(list), QStringList{"Kept"});

    const QString path = dir.filePath("huge.wlis");
    // FileCount claims the largest int, but only section 1 exists. Section 0 is absent and is
    // simply skipped.
    writeBytes(path, "[Main]\nFileCount=2147483647\n[WatermarkList1]\nWMType=0\nWMName=X\n");
    ASSERT_TRUE(LoadWatermarks(list, path));  // returns at once despite the count
    EXPECT_EQ(namesOf(list), QStringList({"Kept", "X"}));
}

// The loader looks only at sections actually present whose name gives an index below FileCount,
// and adds them in index order rather than file order.
TEST(WatermarkListStore, LoadReadsOnlyTheSectionsPresent) {
    QTemporaryDir dir;
    const QString path = dir.filePath("hostile.wlis");
    // In the first case Far, at index 2147483600, comes after First at index 0. In the third case
    // section names match without regard to case, but 007 and -1 are not accepted as indices, so
    // only Case loads.
    struct Case {
        const char* text;
        QStringList names;
    } const cases[] = {
        {"[Main]\nFileCount=2147483647\n[WatermarkList2147483600]\nWMType=0\nWMName=Far\n"
         "[WatermarkList0]\nWMType=4\nWMName=First\n",
         {"First", "Far"}},
        // Sections numbered FileCount or higher are left-overs, never read.
        {"[Main]\nFileCount=2147483647\n[WatermarkList2147483647]\nWMType=0\nWMName=Last\n", {}},
        {"[Main]\nFileCount=3\n[WatermarkList007]\nWMType=0\nWMName=Padded\n"
         "[WatermarkList-1]\nWMType=0\nWMName=Negative\n[watermarklist2]\nWMType=0\nWMName=Case\n",
         {"Case"}},
    };
    // Each case rewrites the same path and loads into a fresh list.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeBytes(path, c.text);
        CWatermarkList list;
        ASSERT_TRUE(LoadWatermarks(list, path));
        EXPECT_EQ(namesOf(list), c.names);
    }
}

// Each name is made unique with a few look-ups, not a walk over the list per candidate: a list
// whose entries all share one name loads at once.
TEST(WatermarkListStore, ManyEntriesOfOneNameLoadAsNumberedNames) {
    // 3000 sections are all named X, loaded after an existing entry x(2). Every suffix must be
    // found while the suffix 2 stays taken whatever the case.
    constexpr int kEntries = 3000;
    QByteArray text = "[Main]\nFileCount=" + QByteArray::number(kEntries) + "\n";
    for (int i = 0; i < kEntries; ++i) {
        text += "[WatermarkList" + QByteArray::number(i) + "]\nWMType=4\nWMName=X\n";
    }
    IniFile file;
    file.setContents(QString::fromUtf8(text));
    CWatermarkList list{entryOf(kTextKind, "x(2)", false)};
    ASSERT_TRUE(LoadWatermarks(list, file));
    ASSERT_EQ(list.size(), kEntries + 1);
    EXPECT_EQ(list[1].WMName, "X");
    EXPECT_EQ(list[2].WMName, "X(1)");
    EXPECT_EQ(list[3].WMName, "X(3)");  // "x(2)" was there first
    // list[1] is plain X, list[2] is X(1), and from list[3] on the suffix equals the index because
    // 2 is skipped. The last entry, at index 3000, is therefore X(3000).
    EXPECT_EQ(list[kEntries].WMName, "X(3000)");
    // Case-folding every name and counting distinct results shows that no two entries collide
    // without regard to case.
    QSet<QString> folded;
    for (const CWatermarkData& entry : list) folded.insert(entry.WMName.toCaseFolded());
    EXPECT_EQ(folded.size(), list.size());
}

// A thumbnail path of 310 characters is saved and loaded back in full.
TEST(WatermarkListStore, LongThumbnailPathsRoundTripUncut) {
    QTemporaryDir dir;
    const QString path = dir.filePath("long.wlis");
    CWatermarkData entry = entryOf(kShapeKind, "Box", true);
    entry.WMThumPath = "/" + QString(150, u't') + "/" + QString(150, u'u') + "/Box.bmp";
    ASSERT_TRUE(SaveWatermarkList({entry}, path, false));
    CWatermarkList back;
    ASSERT_TRUE(LoadWatermarks(back, path));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].WMThumPath, entry.WMThumPath);
}

// Relative image, link and PDF paths are joined to the folder that holds the list file, and
// dot-dot parts are collapsed. Absolute paths, including a drive-letter path, are left as written.
TEST(WatermarkListStore, RelativePathsAreTakenFromTheListFilesFolder) {
    QTemporaryDir dir;
    QDir(dir.path()).mkdir("lists");
    const QString path = dir.filePath("lists/shared.wlis");
    writeBytes(path,
               "[Main]\nFileCount=3\n"
               "[WatermarkList0]\nWMType=2\nWMName=Logo\nImageWMImgPath=pictures/logo.png\n"
               "ImageWMLinkPDFPath=../target.pdf\n"
               "[WatermarkList1]\nWMType=3\nWMName=Stamp\nPDFWMPath=/abs/stamp.pdf\n"
               "[WatermarkList2]\nWMType=3\nWMName=Win\nPDFWMPath=C:\\Stamps\\s.pdf\n");
    CWatermarkList list;
    ASSERT_TRUE(LoadWatermarks(list, path));
    ASSERT_EQ(list.size(), 3);
    EXPECT_EQ(list[0].pImage()->ImgPath, dir.filePath("lists/pictures/logo.png"));
    // ../target.pdf, taken from the lists folder, resolves to the temporary folder itself.
    EXPECT_EQ(list[0].pImage()->LinkPDFPath, dir.filePath("target.pdf"));
    EXPECT_EQ(list[1].pPDF()->Path, "/abs/stamp.pdf");
    // A drive-letter path counts as absolute here too, so it is not joined to the folder.
    EXPECT_EQ(list[2].pPDF()->Path, "C:\\Stamps\\s.pdf");

    // The options can turn path resolution off and supply ensureThumbnail, which runs once per
    // loaded entry in order. The counter shows three calls and that the third entry got index 3.
    CWatermarkList asWritten;
    WatermarkLoadOptions options;
    options.resolveRelativePaths = false;
    int thumbnailsSettled = 0;
    options.ensureThumbnail = [&](CWatermarkData& entry) {
        ++thumbnailsSettled;
        entry.ThumbIndex = thumbnailsSettled;
    };
    ASSERT_TRUE(LoadWatermarks(asWritten, path, options));
    EXPECT_EQ(asWritten[0].pImage()->ImgPath, "pictures/logo.png");
    EXPECT_EQ(thumbnailsSettled, 3);
    EXPECT_EQ(asWritten[2].ThumbIndex, 3);
}

// A library written by a newer version, or edited by hand: what this version does not understand
// goes through loading, every kind of update and a rewrite of the whole file unchanged.
TEST(WatermarkListStore, WhatIsNotUnderstoodIsCarriedAndWrittenBack) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RunVar.ini");
    // The file holds an unknown Main key, unknown keys in a known entry, an entry of unknown kind
    // 9 at index 1, a section 3 past FileCount, a zero-padded section name and a foreign section.
    writeBytes(path,
               "[Main]\nFileCount=3\nFormatVersion=7\n"
               "[WatermarkList0]\nWMType=0\nWMName=A\nTextWMName=A\nTextWMGlow=5\nFuture=x y\n"
               "[WatermarkList1]\nWMType=9\nWMstrType=Hologram\nWMName=Holo\nHoloWMDepth=3\n"
               "[WatermarkList2]\nWMType=2\nWMName=B\nImageWMName=B\n"
               "[WatermarkList3]\nWMType=0\nWMName=Past\n"
               "[WatermarkList06]\nWMType=0\nWMName=Odd\n"
               "[Plugins]\nStamp=1\n");
    // These are the unknown-kind section's lines, in file order, as they must reappear.
    const QStringList holo{"WMType=9", "WMstrType=Hologram", "WMName=Holo", "HoloWMDepth=3"};
    // FileCount must count the own entries plus the unknown one. The unknown entry sits at index
    // ownEntries and the leftover Past section one after it. Every other carried line must be
    // present.
    auto expectCarried = [&](const QString& file, int ownEntries) {
        SCOPED_TRACE(file.toStdString());
        const IniFile ini(file);
        EXPECT_EQ(ini.readInt("Main", "FileCount", -1), ownEntries + 1);
        EXPECT_EQ(ini.readInt("Main", "FormatVersion", -1), 7);
        EXPECT_EQ(ini.readInt("WatermarkList0", "TextWMGlow", -1), 5);
        EXPECT_EQ(ini.readString("WatermarkList0", "Future"), "x y");
        EXPECT_EQ(ini.sectionLines(watermarkSectionName(ownEntries)), holo);
        EXPECT_EQ(ini.readString(watermarkSectionName(ownEntries + 1), "WMName"), "Past");
        EXPECT_EQ(ini.sectionLines("WatermarkList06"), QStringList({"WMType=0", "WMName=Odd"}));
        EXPECT_EQ(ini.readInt("Plugins", "Stamp", -1), 1);
    };

    CWatermarkList list;
    bool moved = false;
    WatermarkLoadOptions options;
    // sectionsMoved reports whether the list's numbering differs from the sections in the file.
    options.sectionsMoved = &moved;
    ASSERT_TRUE(LoadWatermarks(list, path, options));
    EXPECT_EQ(namesOf(list), QStringList({"A", "B"}));
    // The unknown entry stands before B: the file is written by the list's numbering once, before
    // single sections are updated.
    EXPECT_TRUE(moved);
    ASSERT_TRUE(SaveWatermarkList(list, path, false));
    // After the full save the unknown entry has moved from index 1 to 2, behind A and B.
    expectCarried(path, 2);
    CWatermarkList settled;
    ASSERT_TRUE(LoadWatermarks(settled, path, options));
    // The rewritten file's numbering now matches the list, so no move is reported.
    EXPECT_FALSE(moved);

    // The whole list into a new file, as the program does when it closes.
    const QString fresh = dir.filePath("fresh.ini");
    // A fresh IniFile has nothing of the old file, so everything expectCarried finds comes from
    // the list itself: list.carried and each entry's unknownKeyLines.
    IniFile rewritten;
    SaveWatermarkList(list, rewritten, false);
    ASSERT_TRUE(rewritten.saveAs(fresh));
    expectCarried(fresh, 2);
    CWatermarkList again;
    ASSERT_TRUE(LoadWatermarks(again, fresh));
    EXPECT_EQ(namesOf(again), namesOf(list));
    EXPECT_EQ(again.carried, list.carried);
    EXPECT_EQ(again[0].unknownKeyLines, list[0].unknownKeyLines);

    // An edit, a tick, a new entry that takes the unknown entry's number, a deletion.
    list[0].pText()->CharSize = 50;
    ASSERT_TRUE(SaveWatermark(list, 0, path));
    ASSERT_TRUE(SaveWatermarkCheck(1, path, 1));
    expectCarried(path, 2);
    list.append(entryOf(kShapeKind, "C", false));
    // The new entry C takes index 2, and the unknown entry shifts to 3. None of the unknown
    // entry's keys end up in C's section.
    ASSERT_TRUE(AppendWatermarks(list, path, 2));
    expectCarried(path, 3);
    EXPECT_EQ(IniFile(path).readString("WatermarkList2", "WMName"), "C");
    EXPECT_FALSE(IniFile(path).hasKey("WatermarkList2", "HoloWMDepth"));
    list.removeAt(1);
    // After B is removed, the full save closes the gap: C moves to index 1 and the unknown entry
    // back to 2.
    ASSERT_TRUE(SaveWatermarkList(list, path, false));
    expectCarried(path, 2);
    CWatermarkList last;
    ASSERT_TRUE(LoadWatermarks(last, path));
    EXPECT_EQ(namesOf(last), QStringList({"A", "C"}));
    EXPECT_EQ(last[0].pText()->CharSize, 50);

    // An export holds the ticked watermarks and nothing else.
    list[0].WMOnCheck = 1;
    const QString exported = ExportWatermarkList(list, dir.filePath("mine.wlis"));
    const IniFile exportedFile(exported);
    EXPECT_EQ(exportedFile.sectionNames(), QStringList({"Main", "WatermarkList0"}));
    // The unknown keys of a ticked entry, such as TextWMGlow, are part of that watermark and are
    // exported with it.
    EXPECT_EQ(exportedFile.readInt("WatermarkList0", "TextWMGlow", -1), 5);
}

// A section that reads never reach, named as one the list writes (the same name but for a
// character reads trim), stays unreachable after it, in a new file and an updated one alike.
TEST(WatermarkListStore, ASectionShadowedByAnEntryIsKept) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RunVar.ini");
    // The last section name differs from WatermarkList1 only by a trailing no-break space. The
    // loader does not read that section as an entry but keeps it as carried.
    writeBytes(path,
               "[Main]\nFileCount=2\n"
               "[WatermarkList0]\nWMType=0\nWMName=A\n"
               "[WatermarkList1]\nWMType=0\nWMName=B\n"
               "[WatermarkList1\xc2\xa0]\nHidden=1\n");
    const QString shadowed = QStringLiteral("WatermarkList1\u00a0");
    const auto countNamed = [&](const IniFile& file) {
        return file.sectionNames().count(shadowed);
    };
    CWatermarkList list;
    ASSERT_TRUE(LoadWatermarks(list, path));
    EXPECT_EQ(namesOf(list), QStringList({"A", "B"}));

    IniFile fresh;
    SaveWatermarkList(list, fresh, false);
    // The new file holds exactly one such section, neither dropped nor doubled by writing
    // WatermarkList1 beside it.
    EXPECT_EQ(countNamed(fresh), 1);
    EXPECT_EQ(fresh.readString("WatermarkList1", "WMName"), "B");
    fresh.setPath(dir.filePath("fresh.ini"));
    ASSERT_TRUE(fresh.save());
    CWatermarkList again;
    ASSERT_TRUE(LoadWatermarks(again, fresh.path()));
    EXPECT_EQ(again.carried, list.carried);
    IniFile second;
    SaveWatermarkList(again, second, false);
    // Loading the new file and saving again gives identical bytes.
    EXPECT_EQ(second.toBytes(), fresh.toBytes());

    ASSERT_TRUE(SaveWatermarkList(list, path, false));
    // Saving twice over the same file must not add a second copy of the section.
    ASSERT_TRUE(SaveWatermarkList(list, path, false));
    EXPECT_EQ(countNamed(IniFile(path)), 1);
}

// Two names of the longest length a file gives back: the second is numbered within that length,
// so that a save and a load keep both apart.
TEST(WatermarkListStore, NumberedLongNamesSurviveTheNextLoad) {
    QTemporaryDir dir;
    const QString path = dir.filePath("long.wlis");
    const QByteArray name(300, 'n');
    // Two sections carry identical 300-character names.
    writeBytes(path, "[Main]\nFileCount=2\n[WatermarkList0]\nWMType=4\nWMName=" + name +
                         "\n[WatermarkList1]\nWMType=4\nWMName=" + name + "\n");
    CWatermarkList list;
    ASSERT_TRUE(LoadWatermarks(list, path));
    ASSERT_EQ(list.size(), 2);
    // Both names come back at 259 characters. The second is numbered within that length, giving up
    // name characters to fit the (1) suffix.
    EXPECT_EQ(list[0].WMName.size(), 259);
    EXPECT_EQ(list[1].WMName.size(), 259);
    EXPECT_TRUE(list[1].WMName.endsWith("n(1)"));
    ASSERT_TRUE(SaveWatermarkList(list, path, false));
    CWatermarkList again;
    ASSERT_TRUE(LoadWatermarks(again, path));
    // A reload gives the same names, so the numbered name is not cut back into a duplicate.
    EXPECT_EQ(namesOf(again), namesOf(list));
}

// Files the library file's fuzz target found: once written, a file writes back byte for byte.
TEST(WatermarkListStore, AWrittenListWritesBackUnchanged) {
    const char* const cases[] = {
        // A blank line in [Main], a key line ending in two carriage returns.
        "[Main]\n\nFileCount=1\nVersion=1\n\n[WatermarkList0]\nWMType=4\nWMName=A\nShapeWMX="
        "1\r\r\n",
        // A source page beyond the largest int: no page, rather than a negative one.
        "[Main]\nFileCount=1\n[WatermarkList0]\nWMType=3\nWMName=P\nPDFWMarrRange0=1,6374188874,\n",
        // Sections named alike but for case and blanks, past the count.
        "[\tMain]\n[watermarklist0]\nWMType=0\n[WatermarkList0]\nWMType=1\n[ Odd "
        "]\nx=1\n[odd]\ny=2\n",
    };
    // cycle loads bytes into a fresh list and returns the bytes of a full save of it. Cycling that
    // output again must give the same bytes.
    const auto cycle = [](const QByteArray& bytes, CWatermarkList* loaded = nullptr) {
        IniFile file;
        file.setContents(QString::fromUtf8(bytes));
        CWatermarkList list;
        LoadWatermarks(list, file);
        IniFile written;
        SaveWatermarkList(list, written, false);
        if (loaded) *loaded = list;
        return written.toBytes();
    };
    for (const char* text : cases) {
        SCOPED_TRACE(text);
        CWatermarkList list;
        const QByteArray once = cycle(text, &list);
        EXPECT_EQ(cycle(once), once);
        // Only the PDF case has a PDF record at index 0, and its range must keep page 1 alone.
        if (!list.isEmpty() && list[0].pPDF()) {
            EXPECT_EQ(list[0].pPDF()->arrRange, QList<int>{1});
        }
    }
}
