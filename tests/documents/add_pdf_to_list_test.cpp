/*
 * Tests AddPdfToList and unreadPdfRecord on corpus files. AddPdfToList appends a record with name,
 * absolute path, size, page count, password marker and usable flag, and returns false when it adds
 * nothing. The tests check the fields for readable, protected and damaged files. They check that
 * one file reached through any spelling of its path is added once, while a same-named copy
 * elsewhere gets its own record. They also check that the third argument limits additions to names
 * ending in .pdf in any case, and that missing paths and folders add nothing. unreadPdfRecord is
 * checked to build a record from the file system alone.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "documents/add_pdf_to_list.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

using test::corpusFile;

// Expected record for one corpus file: documents needing a password show pageCount -1, password
// "Locked" and isLock 0, while an unreadable one still gets a row with 0 pages.
struct AddCase {
    const char* file;
    int pageCount;
    const char* password;
    int isLock;
};

TEST(AddPdfToList, RecordShowsNameFullPathSizeAndPagesOrLocked) {
    const AddCase cases[] = {
        {"pysample-pdflatex-4-pages.pdf", 4, "", 1},
        {"qpdf-encrypted-with-images.pdf", 2, "", 1},  // empty user password: opens as it is
        {"qpdf-append-page-content-damaged.pdf", 30, "", 1},
        {"pysample-libreoffice-writer-password.pdf", -1, "Locked", 0},
        {"qpdf-enc-aes256-user-view-owner-master.pdf", -1, "Locked", 0},
        {"qpdf-issue-99.pdf", 0, "", 1},  // unreadable: still listed, the run reports it
    };
    // One list serves every case, so each case reads the record it just appended through last(),
    // and the final size shows no case was refused as a repeat.
    CPDFDocmentsList list;
    for (const AddCase& c : cases) {
        SCOPED_TRACE(c.file);
        const QString path = corpusFile(QString::fromUtf8(c.file));
        // ASSERT ends the test when nothing was appended, so last() is never read from the
        // previous case's record.
        ASSERT_TRUE(AddPdfToList(list, path));
        const CPDFDocmentsData& record = list.last();
        EXPECT_EQ(record.FileName, QString::fromUtf8(c.file));
        EXPECT_EQ(record.FilePath, QFileInfo(path).absoluteFilePath());
        EXPECT_EQ(record.FileSize, quint64(QFile(path).size()));
        EXPECT_EQ(record.FilePageCount, c.pageCount);
        EXPECT_EQ(record.FilePassword, QString::fromUtf8(c.password));
        EXPECT_EQ(record.FileIsLock, c.isLock);
        // Fields AddPdfToList does not fill keep these defaults: no note, icon index -1 and no
        // page watermarks.
        EXPECT_EQ(record.FileNote, QString());
        EXPECT_EQ(record.IconIndex, -1);
        EXPECT_TRUE(record.PageWatermarks.isEmpty());
    }
    EXPECT_EQ(list.size(), qsizetype(std::size(cases)));
    EXPECT_EQ(list.first().FileSize, 24607u);  // as the file system lists it
}

TEST(AddPdfToList, SameDocumentTwiceKeepsOneRecordButTheSameNameElsewhereIsAnother) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString original = corpusFile(QStringLiteral("pysample-minimal-document.pdf"));
    const QString copy = dir.filePath(QStringLiteral("pysample-minimal-document.pdf"));
    ASSERT_TRUE(QFile::copy(original, copy));

    CPDFDocmentsList list;
    EXPECT_TRUE(AddPdfToList(list, original));
    // Adding the same path again returns false and leaves the list unchanged.
    EXPECT_FALSE(AddPdfToList(list, original));
    // The same file reached through another spelling of its path is still the same document.
    const QString roundabout = QFileInfo(original).absolutePath() + QStringLiteral("/./../") +
                               QFileInfo(original).dir().dirName() +
                               QStringLiteral("/pysample-minimal-document.pdf");
    EXPECT_FALSE(AddPdfToList(list, roundabout));
    EXPECT_TRUE(AddPdfToList(list, copy));
    // Setting the third argument does not let a repeat in either.
    EXPECT_FALSE(AddPdfToList(list, copy, true));
    ASSERT_EQ(list.size(), 2);
    // Records are told apart by full path, not by name: both rows carry the same FileName.
    EXPECT_EQ(list[0].FileName, list[1].FileName);
    EXPECT_NE(list[0].FilePath, list[1].FilePath);
}

TEST(AddPdfToList, DropsAreTakenOnlyForPdfNamesAndNothingIsAddedForMissingFiles) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString source = corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"));
    const QString upperCase = dir.filePath(QStringLiteral("SCAN.PDF"));
    const QString otherName = dir.filePath(QStringLiteral("scan.dat"));
    ASSERT_TRUE(QFile::copy(source, upperCase));
    ASSERT_TRUE(QFile::copy(source, otherName));

    CPDFDocmentsList list;
    // With the third argument true, a name not ending in .pdf is refused and the list stays empty.
    EXPECT_FALSE(AddPdfToList(list, otherName, true));
    EXPECT_TRUE(list.isEmpty());
    // The extension check ignores case, so SCAN.PDF is taken as a drop.
    EXPECT_TRUE(AddPdfToList(list, upperCase, true));
    EXPECT_TRUE(AddPdfToList(list, otherName, false));  // chosen in the file dialog
    ASSERT_EQ(list.size(), 2);
    // The .dat copy is read as a PDF all the same: its count of 4 comes from the content, not the
    // name.
    EXPECT_EQ(list[1].FilePageCount, 4);

    // A missing file, a folder and a folder named like a PDF are each refused, even as a drop.
    EXPECT_FALSE(AddPdfToList(list, dir.filePath(QStringLiteral("gone.pdf"))));
    EXPECT_FALSE(AddPdfToList(list, dir.path()));
    QDir(dir.path()).mkdir(QStringLiteral("folder.pdf"));
    EXPECT_FALSE(AddPdfToList(list, dir.filePath(QStringLiteral("folder.pdf")), true));
    EXPECT_EQ(list.size(), 2);
}

// Nothing is read: a protected or damaged file gives the same usable record, its count unknown.
TEST(UnreadPdfRecord, NameFullPathAndSizeAloneForEveryFile) {
    // One readable, one password-protected and one damaged file, all expected to give the same
    // kind of record.
    for (const char* file : {"pysample-pdflatex-4-pages.pdf",
                             "pysample-libreoffice-writer-password.pdf", "qpdf-issue-99.pdf"}) {
        SCOPED_TRACE(file);
        const QString path = corpusFile(QString::fromUtf8(file));
        const std::optional<CPDFDocmentsData> record = unreadPdfRecord(path);
        ASSERT_TRUE(record.has_value());
        EXPECT_EQ(record->FileName, QString::fromUtf8(file));
        EXPECT_EQ(record->FilePath, QFileInfo(path).absoluteFilePath());
        EXPECT_EQ(record->FileSize, quint64(QFile(path).size()));
        // -1 marks the page count as unknown, and with nothing tried the password stays empty and
        // the record counts as usable.
        EXPECT_EQ(record->FilePageCount, -1);
        EXPECT_EQ(record->FilePassword, QString());
        EXPECT_EQ(record->FileIsLock, 1);
    }
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Only existing regular files give a record: a folder or a missing path gives none.
    EXPECT_FALSE(unreadPdfRecord(dir.path()).has_value());
    EXPECT_FALSE(unreadPdfRecord(dir.filePath(QStringLiteral("gone.pdf"))).has_value());
}

}  // namespace
}  // namespace vellora
