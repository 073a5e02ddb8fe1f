/*
 * Tests ExportDocumentList and ImportDocumentList, which write and read a document list as an INI
 * file: a [Main] section with FileCount and one FileListN section per record. They also test
 * PageCountWorker and applyPageCounts, which fill page counts in afterwards from the documents
 * themselves. Import replaces the list it is given and keeps stored values only where they parse.
 * It reads only sections that exist and are numbered below FileCount, and refuses files without a
 * [Main] section. Export must leave an old file untouched when writing fails. Lists written on
 * Windows in Windows-1252 with CRLF, or in UTF-16 with a BOM, are also checked.
 */
#include "documents/document_list_file.h"

#include <sys/stat.h>

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "model/ini_file.h"
#include "model/password_scrambling.h"
#include "model/write_failure.h"

#include "documents/page_count_worker.h"
#include "model/file_bytes.h"
#include "support/test_paths.h"

using namespace vellora;

namespace {

// Fills every field, including icon index 0 and one page watermark entry, so a round trip shows
// which fields the file does not keep.
CPDFDocmentsData document(const QString& path, int pages, quint64 size,
                          const QString& password = QString(), int usable = 1) {
    CPDFDocmentsData doc;
    doc.FilePath = path;
    // The name is the text after the last slash of the path.
    doc.FileName = path.section(u'/', -1);
    doc.FilePageCount = pages;
    doc.FileSize = size;
    doc.FilePassword = password;
    doc.FileIsLock = usable;
    doc.IconIndex = 0;
    doc.PageWatermarks = {{1, {0, 2}}};
    return doc;
}

}  // namespace

TEST(DocumentListFile, EmptyListWritesOnlyTheCount) {
    QTemporaryDir dir;
    const QString path = dir.filePath("empty.lis");
    ASSERT_TRUE(ExportDocumentList({}, path));
    // Exact bytes: with no records there are no FileList sections, and lines end in a bare
    // newline.
    EXPECT_EQ(readBytes(path), "[Main]\nFileCount=0\n");
}

TEST(DocumentListFile, RoundTripsRecordsAsStored) {
    QTemporaryDir dir;
    const QString path = dir.filePath("docs.lis");
    // A size above 4294967295 needs all 64 bits, and the path need not exist for export.
    CPDFDocmentsData note = document("/no/such/dir/big.pdf", 1200, 5000000000ull, "s3cret");
    note.FileNote = "101";
    const CPDFDocmentsList list{
        document("/docs/plain.pdf", 3, 1234),
        document("/docs/locked.pdf", -1, 99, kLockedPasswordMarker, 0),
        note,
    };
    ASSERT_TRUE(ExportDocumentList(list, path));

    const IniFile file(path);
    EXPECT_EQ(file.sectionNames(), QStringList({"Main", "FileList0", "FileList1", "FileList2"}));
    // The size is stored as decimal text, so 5000000000 survives whole.
    EXPECT_EQ(file.readString("FileList2", "FileSize"), "5000000000");
    EXPECT_EQ(file.readString("FileList1", "FilePassword"), ScramblePassword("Locked"));
    EXPECT_FALSE(QString::fromUtf8(readBytes(path)).contains("s3cret"));

    // The list starts with one record so the result shows import replaces rather than appends.
    CPDFDocmentsList imported{document("/docs/previous.pdf", 1, 1)};
    ASSERT_TRUE(ImportDocumentList(imported, path));
    ASSERT_EQ(imported.size(), 3);  // replaces the list, does not add to it
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        CPDFDocmentsData expected = list[i];
        expected.PageWatermarks.clear();  // neither plan nor icon is stored
        expected.IconIndex = -1;
        expected.FilePageCount = -1;  // not known until read from the document
        EXPECT_EQ(imported[i], expected);
    }
    EXPECT_EQ(imported[2].FileSize, 5000000000ull);
    EXPECT_EQ(imported[1].FilePassword, "Locked");
}

TEST(DocumentListFile, ImportTakesSectionsAsTheyAre) {
    QTemporaryDir dir;
    const QString path = dir.filePath("odd.lis");
    // Odd values: FileIsLock=7, a non-numeric FileSize, no FilePageCount, a repeated section, a
    // missing FileList2, and a size that is the largest quint64.
    writeBytes(path,
               "[Main]\nFileCount=4\n"
               "[FileList0]\nFileName=a.pdf\nFilePath=/d/a.pdf\nFileIsLock=7\nFileSize=abc\n"
               "[FileList1]\nFileName=a.pdf\nFilePath=/d/a.pdf\n"
               "[FileList3]\nFileName=d.pdf\nFileSize=18446744073709551615\n");
    CPDFDocmentsList list;
    ASSERT_TRUE(ImportDocumentList(list, path));
    // The same document twice; the missing section 2 makes no row (it names no file).
    ASSERT_EQ(list.size(), 3);
    // A FileIsLock of 7 is read as usable (1), and a size that does not parse becomes 0.
    EXPECT_EQ(list[0].FileIsLock, 1);
    EXPECT_EQ(list[0].FileSize, 0u);
    EXPECT_EQ(list[0].FilePageCount, -1);
    EXPECT_TRUE(list[0].isSameDocument(list[1]));
    EXPECT_EQ(list[2].FileName, "d.pdf");
    // 18446744073709551615 is the largest quint64 and is read without overflow.
    EXPECT_EQ(list[2].FileSize, 18446744073709551615ull);

    QString error;
    // A failed import still empties the list, and its error text names the file.
    EXPECT_FALSE(ImportDocumentList(list, dir.filePath("absent.lis"), &error));
    EXPECT_TRUE(list.isEmpty());
    EXPECT_TRUE(error.contains("absent.lis"));
    // Another file chosen by mistake is no list, not an empty one.
    const QString notAList = dir.filePath("notes.lis");
    // No [Main] section, so the file is refused as no list at all.
    writeBytes(notAList, "[FileList0]\nFileName=a.pdf\n");
    EXPECT_FALSE(ImportDocumentList(list, notAList, &error));
    EXPECT_TRUE(error.contains("is not a PDF document list"));
}

// Each file loads at once, however many sections it claims or where they are numbered.
TEST(DocumentListFile, ImportReadsOnlyTheSectionsPresent) {
    QTemporaryDir dir;
    const QString path = dir.filePath("hostile.lis");
    // Records come in section-number order, not file order: far.pdf is written first but comes
    // after first.pdf.
    struct Case {
        const char* text;
        QStringList names;
    } const cases[] = {
        {"[Main]\nFileCount=2147483647\n[FileList2147483646]\nFileName=far.pdf\n"
         "[FileList0]\nFileName=first.pdf\n",
         {"first.pdf", "far.pdf"}},
        // Sections numbered FileCount or higher are left-overs, never read.
        {"[Main]\nFileCount=2147483647\n[FileList2147483647]\nFileName=last.pdf\n", {}},
        {"[Main]\nFileCount=2\n[FileList1]\nFileName=b.pdf\n[FileList2]\nFileName=c.pdf\n",
         {"b.pdf"}},
        // Only the numbers the lists write name a section.
        {"[Main]\nFileCount=10\n[FileList01]\nFileName=zero.pdf\n[FileList-1]\nFileName=neg.pdf\n"
         "[FileList+2]\nFileName=plus.pdf\n[FileList99999999999]\nFileName=long.pdf\n"
         "[filelist3]\nFileName=case.pdf\n",
         {"case.pdf"}},
    };
    // In the last case only filelist3 is read: section names match without regard to case, but
    // numbers with a sign, a leading zero or too many digits name no section.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        writeBytes(path, c.text);
        CPDFDocmentsList list;
        ASSERT_TRUE(ImportDocumentList(list, path));
        QStringList names;
        for (const CPDFDocmentsData& d : list) names.append(d.FileName);
        EXPECT_EQ(names, c.names);
    }
}

TEST(DocumentListFile, LongPathsRoundTripUncut) {
    QTemporaryDir dir;
    const QString path = dir.filePath("long.lis");
    // 1 + 120 + 1 + 120 + 1 + 100 + 11 = 354 characters, a path longer than any fixed short buffer
    // would hold.
    const QString longPath = "/" + QString(120, u'f') + "/" + QString(120, u'g') + "/" +
                             QString(100, u'h') + "/report.pdf";
    ASSERT_TRUE(ExportDocumentList({document(longPath, 3, 100)}, path));
    CPDFDocmentsList back;
    ASSERT_TRUE(ImportDocumentList(back, path));
    ASSERT_EQ(back.size(), 1);
    EXPECT_EQ(back[0].FilePath, longPath);
}

TEST(DocumentListFile, ReadsAListWrittenOnWindows) {
    QTemporaryDir dir;
    const QString path = dir.filePath("win.lis");
    // CRLF line ends and Windows-1252 bytes: E9 is é, F6 is ö and 80 is €, all expected back as
    // the proper Unicode characters.
    const QByteArray body =
        "[Main]\r\nFileCount=1\r\n[FileList0]\r\nFileName=R\xE9sum\xE9 \x80.pdf\r\n"
        "FilePath=C:\\Users\\Z\xF6\\R\xE9sum\xE9 \x80.pdf\r\nFilePageCount=2\r\n"
        "FilePassword=" +
        ScramblePassword("pw").toLatin1() +
        "\r\n"
        "FileIsLock=1\r\nFileSize=5000000000\r\nFileNote=\r\n";
    writeBytes(path, body);
    CPDFDocmentsList list;
    ASSERT_TRUE(ImportDocumentList(list, path));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].FileName, QString::fromUtf8("Résumé €.pdf"));
    EXPECT_EQ(list[0].FilePath, QString::fromUtf8("C:\\Users\\Zö\\Résumé €.pdf"));
    EXPECT_EQ(list[0].FilePassword, "pw");
    EXPECT_EQ(list[0].FileSize, 5000000000ull);

    // The same list as UTF-16 with BOM.
    QByteArray utf16("\xFF\xFE", 2);
    const QString text = QStringLiteral("[Main]\r\nFileCount=1\r\n[FileList0]\r\nFileName=") +
                         list[0].FileName + QStringLiteral("\r\nFileSize=7\r\n");
    // Little-endian UTF-16 after the FF FE BOM: low byte then high byte, one unit per character
    // since every character here fits in 16 bits.
    for (QChar c : text) utf16 += char(c.unicode() & 0xFF), utf16 += char(c.unicode() >> 8);
    writeBytes(path, utf16);
    // Importing into the filled list again replaces its one row, which now carries size 7.
    ASSERT_TRUE(ImportDocumentList(list, path));
    ASSERT_EQ(list.size(), 1);
    EXPECT_EQ(list[0].FileName, QString::fromUtf8("Résumé €.pdf"));
    EXPECT_EQ(list[0].FileSize, 7u);
}

TEST(DocumentListFile, ExportKeepsTheOldFileWhenItCannotWrite) {
    QTemporaryDir dir;
    const QString path = dir.filePath("docs.lis");
    ASSERT_TRUE(ExportDocumentList({document("/d/a.pdf", 1, 1)}, path));
    const QByteArray before = readBytes(path);
    CPDFDocmentsList many;
    for (int i = 0; i < 200; ++i) many.append(document(QStringLiteral("/d/%1.pdf").arg(i), i, i));
    QString error;
    {
        // Within this block writes are limited to ten bytes more than the old file, far too few
        // for 200 records.
        FileSizeLimit diskFull(before.size() + 10);
        EXPECT_FALSE(ExportDocumentList(many, path, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    // The old bytes are still there, so export must not cut the target short before the new text
    // is fully written.
    EXPECT_EQ(readBytes(path), before);
    // A target in a folder that does not exist fails as well.
    EXPECT_FALSE(ExportDocumentList(many, dir.filePath("missing/dir/x.lis"), &error));
}

// A stored page count is a claim (-5, 2147483647): the list shows the count the document has,
// read off the window's thread, and nothing until then.
TEST(DocumentListFile, PageCountsAreReadFromTheDocumentsNotTheList) {
    QTemporaryDir dir;
    const QString four = dir.filePath("four.pdf");
    ASSERT_TRUE(QFile::copy(test::corpusFile("pysample-pdflatex-4-pages.pdf"), four));
    const QString locked = dir.filePath("locked.pdf");
    ASSERT_TRUE(QFile::copy(four, locked));
    const QString path = dir.filePath("claims.lis");
    // Each section claims something untrue: a count of -5, a count of 2147483647 for a locked
    // entry, and 12 pages for a missing file.
    writeBytes(path,
               "[Main]\nFileCount=3\n"
               "[FileList0]\nFilePath=" +
                   four.toUtf8() +
                   "\nFilePageCount=-5\nFileIsLock=1\n"
                   "[FileList1]\nFilePath=" +
                   locked.toUtf8() +
                   "\nFilePageCount=2147483647\n"
                   "FileIsLock=0\nFilePassword=" +
                   ScramblePassword("Locked").toLatin1() +
                   "\n"
                   "[FileList2]\nFilePath=/no/such.pdf\nFilePageCount=12\nFileIsLock=1\n");
    CPDFDocmentsList list;
    ASSERT_TRUE(ImportDocumentList(list, path));
    ASSERT_EQ(list.size(), 3);
    // Import ignores every stored count and leaves -1 until a document is read.
    for (const CPDFDocmentsData& d : list) EXPECT_EQ(d.FilePageCount, -1);

    PageCountWorker worker(list);
    worker.start();
    ASSERT_TRUE(worker.wait(60000));
    list.move(0, 2);  // rows moved meanwhile: the counts follow their files
    // applyPageCounts returns the rows it updated, here only row 2, where four.pdf now sits after
    // the move.
    EXPECT_EQ(applyPageCounts(list, worker.counts()), QList<int>({2}));
    EXPECT_EQ(list[2].FilePageCount, 4);
    EXPECT_EQ(list[0].FilePageCount, -1);  // still locked: not known
    EXPECT_EQ(list[1].FilePageCount, -1);  // missing
}

// A list entry that is not a regular file says so at once; a link counts as what it leads to.
TEST(DocumentListFile, EntriesThatAreNotRegularFilesAreNoted) {
    QTemporaryDir dir;
    const QString fifo = dir.filePath("pipe.pdf");
    // A named pipe with a .pdf name, owner read and write only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString pdf = dir.filePath("real.pdf");
    writeBytes(pdf, "%PDF-1.4\n");
    // One link leads to a device and one to a regular file; only the first should be noted.
    ASSERT_TRUE(QFile::link("/dev/zero", dir.filePath("zero.pdf")));
    ASSERT_TRUE(QFile::link(pdf, dir.filePath("link.pdf")));
    const struct {
        QString path;
        QString note;
    } cases[] = {
        {fifo, "Not a regular file: a FIFO"},
        {dir.filePath("zero.pdf"), "Not a regular file: a link to a device"},
        {dir.path(), "Not a regular file: a folder"},
        {dir.filePath("link.pdf"), "kept"},
        {pdf, "kept"},
        {dir.filePath("absent.pdf"), "kept"},
    };
    // Every section stores the note "kept", so a changed note shows the entry was found not to be
    // a regular file.
    QByteArray text = "[Main]\nFileCount=6\n";
    for (int i = 0; i < 6; ++i) {
        text += "[FileList" + QByteArray::number(i) + "]\nFilePath=" + cases[i].path.toUtf8() +
                "\nFileNote=kept\n";
    }
    const QString path = dir.filePath("hostile.lis");
    writeBytes(path, text);
    CPDFDocmentsList list;
    ASSERT_TRUE(ImportDocumentList(list, path));
    ASSERT_EQ(list.size(), 6);
    // A missing file keeps its note too: only existing entries of the wrong kind are marked.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(list[i].FileNote, cases[i].note) << i;
}
