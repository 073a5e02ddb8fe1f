/*
 * Tests IniFile, an in-memory INI document. Text goes in through setContents or by loading a path,
 * keys are read and written by section and key name without regard to case, and toBytes or save
 * turn the document back into file bytes. The checks cover in-place edits that keep every
 * untouched line and comment, and the value rules for trimming, quotes and first-match-wins
 * duplicates. They also cover the 259-character cut of readString, numeric parsing and formatting,
 * the text encodings of loaded files, and saves that leave the old file intact when writing fails.
 */
#include "model/ini_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <iterator>
#include <limits>

#include "model/write_failure.h"

#include "model/file_bytes.h"

using vellora::IniFile;

namespace {

// Decodes the literal as UTF-8 before handing it over, so non-ASCII test text reaches setContents
// as the characters written in the source.
IniFile parse(const char* text) {
    IniFile file;
    file.setContents(QString::fromUtf8(text));
    return file;
}

}  // namespace

// Writes must touch only the line they change: the leading comment, the blank lines, the spacing
// in "WMName = Logo" and the comment inside the section all come back byte for byte.
TEST(IniFile, WritesInPlaceKeepingEveryOtherLine) {
    IniFile file = parse(
        "; list written by hand\n"
        "[Main]\n"
        "FileCount=1\n"
        "\n"
        "[WatermarkList0]\n"
        "WMName = Logo\n"
        "; a comment inside\n"
        "WMType=2\n"
        "\n");
    // Section and key match without regard to case, so this replaces the existing FileCount line;
    // the stored key keeps its original spelling and only the value changes.
    file.writeString("main", "filecount", "2");            // other case, existing key
    // A key new to an existing section goes after the section's last key line, that is before its
    // trailing blank line, as the expected text shows.
    file.writeString("WATERMARKLIST0", "WMOnCheck", "1");  // new key in an existing section
    // An unknown section is added at the end, header first, after the blank line already there.
    file.writeString("Setting", "SetGlPos", "3");          // new section
    EXPECT_EQ(file.toBytes(),
              "; list written by hand\n"
              "[Main]\n"
              "FileCount=2\n"
              "\n"
              "[WatermarkList0]\n"
              "WMName = Logo\n"
              "; a comment inside\n"
              "WMType=2\n"
              "WMOnCheck=1\n"
              "\n"
              "[Setting]\n"
              "SetGlPos=3\n");
}

// Reading rules: blanks around keys and values are trimmed, a value inside a pair of double quotes
// loses the quotes but keeps its inner blanks, and lines starting with ';' are not keys. Where a
// key or a section name occurs twice, the first occurrence is the one used.
TEST(IniFile, ReadsValuesAsTheProfileFunctionsDo) {
    const IniFile file = parse(
        "[Sec]\n"
        "  Plain  =   some text \t\n"
        "Quoted=\"  kept blanks  \"\n"
        "OneQuote=\"open\n"
        ";Hidden=1\n"
        "Empty=\n"
        "Dup=first\n"
        "Dup=second\n"
        "[sec]\n"
        "Later=ignored, the first section of a name wins\n");
    EXPECT_EQ(file.readString("SEC", "plain"), "some text");
    EXPECT_EQ(file.readString("Sec", "Quoted"), "  kept blanks  ");
    // With no closing quote the opening quote stays part of the value.
    EXPECT_EQ(file.readString("Sec", "OneQuote"), "\"open");
    EXPECT_EQ(file.readString("Sec", "Hidden", "default"), "default");
    // An existing key with an empty value reads as empty, not as the default.
    EXPECT_EQ(file.readString("Sec", "Empty", "default"), "");
    EXPECT_EQ(file.readString("Sec", "Dup"), "first");
    // Later exists only under the second header; because only the first section of that name is
    // searched, it is not found.
    EXPECT_EQ(file.readString("Sec", "Later", "absent"), "absent");
    EXPECT_EQ(file.readString("Nope", "Plain", "absent"), "absent");
}

// Long sections find their keys another way than short ones; both must read and write alike.
TEST(IniFile, LongAndShortSectionsFindKeysAlike) {
    // filler 0 gives a section of 4 keys and filler 300 one of 304 keys; both runs must agree on
    // every result, including the first-wins rule for Dup.
    for (const int filler : {0, 300}) {
        SCOPED_TRACE(filler);
        // The key written here with a capital non-ASCII letter is looked up below with a small
        // one, so case folding must cover non-ASCII letters in both lookup paths.
        QString text = QStringLiteral("[Sec]\nDup=first\n\u00c4pfel=apples\n");
        for (int i = 0; i < filler; ++i) text += QStringLiteral("Key%1=%1\n").arg(i);
        text += QStringLiteral("Dup=second\nLast=end\n\n[Next]\nOther=1\n");
        IniFile file;
        file.setContents(text);
        EXPECT_EQ(file.readString("sec", "DUP"), "first");
        EXPECT_EQ(file.readString("Sec", QStringLiteral("\u00e4PFEL")), "apples");
        EXPECT_EQ(file.readString("Sec", "last"), "end");
        // Key299 exists only when filler is 300, since the filler keys run Key0 to Key299.
        EXPECT_EQ(file.readInt("Sec", "Key299", -1), filler ? 299 : -1);
        // A new key goes in before the blank line; keys after it and before it are still found.
        file.writeString("Sec", "Added", "new");
        file.writeString("SEC", "last", "changed");
        file.writeString("Sec", "dup", "again");
        EXPECT_EQ(file.readString("Sec", "Added"), "new");
        EXPECT_EQ(file.readString("Sec", "Last"), "changed");
        EXPECT_EQ(file.readString("Sec", "Dup"), "again");
        EXPECT_EQ(file.readString("Next", "Other"), "1");
        // 5 + filler counts both Dup lines, the umlaut key, Last and the new Added, plus the
        // filler keys, so duplicate lines are each counted.
        EXPECT_EQ(file.keyCount("Sec"), 5 + filler);
        const QByteArray bytes = file.toBytes();
        // Writing dup changed only the first Dup line; the second keeps "second", as the tail
        // check shows.
        EXPECT_TRUE(bytes.startsWith("[Sec]\nDup=again\n"));
        // Added lands after Last and before the blank line that precedes [Next].
        EXPECT_TRUE(bytes.endsWith("Dup=second\nLast=changed\nAdded=new\n\n[Next]\nOther=1\n"));
    }
}

// readString returns at most 259 characters: the 301-character value comes back as its first 259
// 'x' characters, while a value of exactly 259 comes back whole.
TEST(IniFile, StringsComeBackCutTo259Characters) {
    IniFile file;
    const QString longValue = QString(300, u'x') + u'y';
    file.writeString("S", "K", longValue);
    EXPECT_EQ(file.readString("S", "K"), longValue.left(259));
    file.writeString("S", "K", QString(259, u'z'));
    EXPECT_EQ(file.readString("S", "K"), QString(259, u'z'));
}

// Integers take a leading sign and digits and stop at the first other character (12abc gives 12).
// Text without digits and an empty value both give 0, and 0x1F reads as hexadecimal 31. Only a
// missing key yields the default.
TEST(IniFile, NumbersFollowTheClassicConversions) {
    const IniFile file = parse(
        "[N]\n"
        "Int=-42\nTrailing=12abc\nWord=abc\nHex=0x1F\nEmpty=\n"
        "Real=168.00000\nExp=1.5e2\nBad=abc\nLead=  -0.25xyz\n");
    EXPECT_EQ(file.readInt("N", "Int", 7), -42);
    EXPECT_EQ(file.readInt("N", "Trailing", 7), 12);
    EXPECT_EQ(file.readInt("N", "Word", 7), 0);
    EXPECT_EQ(file.readInt("N", "Hex", 7), 31);
    EXPECT_EQ(file.readInt("N", "Empty", 7), 0);
    EXPECT_EQ(file.readInt("N", "Missing", 7), 7);
    // Reals likewise take the longest leading number after any blanks, accept an exponent, and
    // give 0 for non-numbers.
    EXPECT_DOUBLE_EQ(file.readDouble("N", "Real", 1), 168.0);
    EXPECT_DOUBLE_EQ(file.readDouble("N", "Exp", 1), 150.0);
    EXPECT_DOUBLE_EQ(file.readDouble("N", "Bad", 1), 0.0);
    EXPECT_DOUBLE_EQ(file.readDouble("N", "Lead", 1), -0.25);
    // A missing real reads as its default rounded to seven decimals.
    EXPECT_DOUBLE_EQ(file.readDouble("N", "Missing", 0.07), 0.07);
    // 1.000000049 rounded to seven decimals is 1.0000000, hence 1.0, while 0.07 is already exact
    // at that precision.
    EXPECT_DOUBLE_EQ(file.readDouble("N", "Missing", 1.000000049), 1.0);
}

TEST(IniFile, WritesIntsAndRealsInTheFileFormats) {
    IniFile file;
    file.writeInt("S", "I", 16711680);
    file.writeInt("S", "Neg", -1);
    file.writeDouble("S", "D", 168.0);
    file.writeDouble("S", "Small", 0.07);
    file.writeDouble("S", "Round", 2.123456);
    EXPECT_EQ(file.toBytes(),
              "[S]\nI=16711680\nNeg=-1\nD=168.00000\nSmall=0.07000\nRound=2.12346\n");
}

// Values that reading would otherwise trim, or whose surrounding quote pair it would strip, must
// be written so that a reread restores them exactly.
TEST(IniFile, StringsReadBackExactlyAsWritten) {
    const QString values[] = {
        "plain",
        "\"APPROVED\"",
        "\"Draft\" copy \"2\"",
        "  leading blanks",
        "trailing tab\t",
        " both ",
        "\"",
        "\"\"",
        "\"open",
        "close\"",
        "",
        "a \"middle\" quote",
    };
    IniFile file;
    for (int i = 0; i < int(std::size(values)); ++i) {
        file.writeString("S", QStringLiteral("K%1").arg(i), values[i]);
    }
    IniFile reread;
    // The expected K1 text below shows the scheme: a value that starts and ends with a quote is
    // wrapped in one more pair, which the reader strips again.
    reread.setContents(QString::fromUtf8(file.toBytes()));
    for (int i = 0; i < int(std::size(values)); ++i) {
        SCOPED_TRACE(values[i].toStdString());
        EXPECT_EQ(reread.readString("S", QStringLiteral("K%1").arg(i)), values[i]);
    }
    // Values that need no quotes are written as they are.
    EXPECT_TRUE(file.toBytes().startsWith("[S]\nK0=plain\nK1=\"\"APPROVED\"\"\n"));
}

// readPath returns the whole stored value past the 259 characters where readString stops; this
// path is 11 + 300 + 9 = 320 characters.
TEST(IniFile, PathsComeBackUncut) {
    IniFile file;
    const QString path = "/home/user/" + QString(300, u'p') + "/logo.png";
    file.writeString("S", "ImgPath", path);
    EXPECT_EQ(file.readPath("S", "ImgPath"), path);
    EXPECT_EQ(file.readString("S", "ImgPath"), path.left(259));
    EXPECT_EQ(file.readPath("S", "Missing", "/default"), "/default");
}

// Reals are written with five decimals, so even the largest double must be written out in full and
// parse back within EXPECT_DOUBLE_EQ's tolerance. The same key is overwritten on each pass, and
// each pass rereads a fresh copy of the whole text.
TEST(IniFile, RealsOfAnySizeRoundTrip) {
    const double values[] = {1e70,
                             -1e70,
                             1.5e300,
                             std::numeric_limits<double>::max(),
                             -std::numeric_limits<double>::max(),
                             123456789012.25};
    IniFile file;
    for (double v : values) {
        SCOPED_TRACE(v);
        file.writeDouble("S", "D", v);
        IniFile reread;
        reread.setContents(QString::fromUtf8(file.toBytes()));
        EXPECT_DOUBLE_EQ(reread.readDouble("S", "D", 1.0), v);
    }
}

// A value holding CR, LF and a section header must stay on its own line: the reread text has only
// the two sections written, and FileCount comes from the real write, not from the text inside the
// value.
TEST(IniFile, AValueCannotBreakOutOfItsLine) {
    IniFile file;
    file.writeString("WatermarkList0", "WMName", "evil\r\n[Main]\nFileCount=999");
    file.writeString("Main", "FileCount", "1");
    IniFile reread;
    reread.setContents(QString::fromUtf8(file.toBytes()));
    EXPECT_EQ(reread.sectionNames(), QStringList({"WatermarkList0", "Main"}));
    EXPECT_EQ(reread.readInt("Main", "FileCount", 0), 1);
}

// Lists written on Windows: CRLF line ends, Windows-1252 or UTF-16 text.
TEST(IniFile, ReadsFilesWrittenOnWindows) {
    // Each case writes the same content in another encoding to one path and loads it through the
    // path constructor; every case must decode to the same name and type.
    QTemporaryDir dir;
    const QString path = dir.filePath("win.wlis");
    const QString name = QString::fromUtf8("Café Ünïcode – “quoted” €");

    struct Case {
        const char* what;
        QByteArray bytes;
    };
    const QByteArray text = "[WatermarkList0]\r\nWMName=" + name.toUtf8() + "\r\nWMType=2\r\n";
    QByteArray cp1252 =
        "[WatermarkList0]\r\nWMName=Caf\xE9 \xDCn\xEF"
        "code \x96 \x93quoted\x94 \x80\r\nWMType=2\r\n";
    QByteArray utf16le("\xFF\xFE", 2);
    QByteArray utf16be("\xFE\xFF", 2);
    // The UTF-16 bytes are built by hand from the UTF-8 text: each QChar's 16-bit code is written
    // low byte first for LE and high byte first for BE, after the matching byte-order mark.
    for (QChar c : QString::fromUtf8(text)) {
        utf16le += char(c.unicode() & 0xFF), utf16le += char(c.unicode() >> 8);
        utf16be += char(c.unicode() >> 8), utf16be += char(c.unicode() & 0xFF);
    }
    const Case cases[] = {
        {"UTF-8 with CRLF", text},       {"UTF-8 with BOM", "\xEF\xBB\xBF" + text},
        {"Windows-1252", cp1252},        {"UTF-16 LE with BOM", utf16le},
        {"UTF-16 BE with BOM", utf16be},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes(path, c.bytes);
        IniFile file(path);
        ASSERT_TRUE(file.wasLoaded());
        EXPECT_EQ(file.readString("WatermarkList0", "WMName"), name);
        EXPECT_EQ(file.readInt("WatermarkList0", "WMType", -1), 2);
    }

    // A change keeps the CRLF line ends of such a file and writes UTF-8.
    writeBytes(path, cp1252);
    // After a change, save writes the whole file as UTF-8 but keeps the CRLF line ends it found,
    // so the single-byte name comes back as its UTF-8 bytes.
    IniFile file(path);
    file.writeInt("WatermarkList0", "WMType", 3);
    ASSERT_TRUE(file.save());
    EXPECT_EQ(readBytes(path), "[WatermarkList0]\r\nWMName=" + name.toUtf8() + "\r\nWMType=3\r\n");
}

// A failed load returns false, names the file in errorString, and leaves the document not loaded
// and without sections; a folder path fails like a missing file.
TEST(IniFile, LoadReportsMissingAndUnreadableFiles) {
    QTemporaryDir dir;
    IniFile file;
    EXPECT_FALSE(file.load(dir.filePath("absent.ini")));
    EXPECT_TRUE(file.errorString().contains("absent.ini"));
    EXPECT_FALSE(file.load(dir.path()));  // a folder
    EXPECT_FALSE(file.wasLoaded());
    EXPECT_TRUE(file.sectionNames().isEmpty());
}

// 2000 added keys make the text far larger than the 4096-byte limit, so the save must fail. The
// old file must then keep its exact bytes, with no leftover file beside it.
TEST(IniFile, SaveReplacesTheFileWholeOrNotAtAll) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RunVar.ini");
    writeBytes(path, "[Main]\nFileCount=1\n");

    IniFile file(path);
    for (int i = 0; i < 2000; ++i) file.writeInt("Big", QStringLiteral("Key%1").arg(i), i);
    {
        FileSizeLimit diskFull(4096);
        EXPECT_FALSE(file.save());
    }
    EXPECT_FALSE(file.errorString().isEmpty());
    EXPECT_EQ(readBytes(path), "[Main]\nFileCount=1\n");
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"RunVar.ini"});

    // Once the limit is gone the same document saves, a fresh IniFile reads the new content, and
    // again only the one file exists.
    ASSERT_TRUE(file.save());
    EXPECT_EQ(IniFile(path).readInt("Big", "Key1999", -1), 1999);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"RunVar.ini"});

    // saveAs into folders that do not exist returns false.
    EXPECT_FALSE(file.saveAs(dir.filePath("no/such/folder/x.ini")));
}
