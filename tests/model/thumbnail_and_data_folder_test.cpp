/*
 * Tests two parts of the data-folder model. The first is the thumbnail helpers, which build a file
 * name from a watermark name and its creation time and delete thumbnails. The second is
 * DataFolder, which derives the data, image, run-variable and temp-PDF paths from a documents
 * folder or a chosen folder. Naming strips characters such as / : ? * < > | " and backslash and
 * appends a 14-digit time stamp plus .bmp. deleteThumbnailFile must refuse any path that does not
 * resolve to a file inside the images folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/data_folder.h"
#include "model/thumbnail_files.h"

using namespace vellora;

namespace {

// Creates or truncates a small file and returns its path, so it can be used inline; the two bytes
// only make the file non-empty.
QString touch(const QString& path) {
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write("BM");
    return path;
}

}  // namespace

TEST(ThumbnailFiles, NameDropsForbiddenCharactersAndAddsTheTime) {
    // The creation time turns into a suffix of year, month, day, hour, minute and second digits
    // before .bmp.
    const QDateTime created(QDate(2011, 3, 5), QTime(9, 4, 7));
    EXPECT_EQ(thumbnailFileName("a/b:c?", created), "abc_20110305090407.bmp");
    // Only the forbidden characters go; the inner blank of "x y" stays.
    EXPECT_EQ(thumbnailFileName(R"(\*<>|"x y)", created), "x y_20110305090407.bmp");
    EXPECT_EQ(thumbnailPath("/d/Watermark_Images", "Logo", created),
              "/d/Watermark_Images/Logo_20110305090407.bmp");
}

// A name of 259 characters (the longest a list file gives back) must still name a file the file
// system takes, also with the "(n)" of a taken name and with characters of several bytes.
TEST(ThumbnailFiles, LongNamesAreShortenedToAFileNameThatStillTellsThemApart) {
    // Three stems make 259-character names: 258 ASCII letters, 258 three-byte characters, and 129
    // four-byte characters that each take two QChars. With the suffix each name is too long, so it
    // must be shortened while a and b stay different and every name stays creatable.
    QTemporaryDir dir;
    const QDateTime created(QDate(2011, 3, 5), QTime(9, 4, 7));
    const QString ascii = QString(258, u'w');
    const QString wide = QString(258, QChar(0x6C34));  // three bytes each in UTF-8
    const QString emoji = QString::fromUtf8("\xF0\x9F\x92\xA7").repeated(129);
    for (const QString& stem : {ascii, wide, emoji}) {
        SCOPED_TRACE(stem.left(3).toStdString());
        const QString a = thumbnailFileName(stem + u'a', created);
        const QString b = thumbnailFileName(stem + u'b', created);
        EXPECT_NE(a, b);
        EXPECT_TRUE(a.startsWith(stem.left(40)));
        EXPECT_TRUE(a.endsWith("_20110305090407.bmp"));
        EXPECT_FALSE(a.contains(QChar::ReplacementCharacter));
        // Each of a, b, and a with "(99)" before the extension must open for writing, which shows
        // the shortened name leaves room for a numbering suffix.
        for (const QString& name : {a, b, a.chopped(4) + "(99).bmp"}) {
            QFile file(dir.filePath(name));
            EXPECT_TRUE(file.open(QIODevice::WriteOnly)) << file.errorString().toStdString();
        }
    }
    // Three stems times three distinct files each gives 9 files.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 9);
    // A name that fits stays as it is.
    const QString fits(200, u'x');
    // A 200-character stem plus the 19-character suffix is short enough to stay as it is.
    EXPECT_EQ(thumbnailFileName(fits, created), fits + "_20110305090407.bmp");
}

// Sets up paths that deletion must refuse: a file outside the images folder, a path that climbs
// out with "..", a file reached through a symlinked folder, an empty path and the folder itself.
// Only a real file inside may go, and so may a symlink inside, which is removed while its target
// stays.
TEST(ThumbnailFiles, DeletionIsConfinedToTheImagesFolder) {
    QTemporaryDir dir;
    const DataFolder data = DataFolder::underDocuments(dir.path());
    ASSERT_TRUE(data.ensureCreated());
    const QString images = data.imagesFolder();
    const QString inside = touch(images + "/Logo_20110305090407.bmp");
    const QString outside = touch(dir.filePath("precious.txt"));
    const QString sneaky = images + "/../../../precious.txt";
    QFile::link(dir.filePath("precious.txt"), images + "/link.bmp");
    QDir(dir.path()).mkdir("elsewhere");
    touch(dir.filePath("elsewhere/x.bmp"));
    QFile::link(dir.filePath("elsewhere"), images + "/dirlink");

    EXPECT_FALSE(deleteThumbnailFile(outside, images));
    EXPECT_FALSE(deleteThumbnailFile(sneaky, images));
    EXPECT_FALSE(deleteThumbnailFile(images + "/dirlink/x.bmp", images));
    EXPECT_FALSE(deleteThumbnailFile("", images));
    EXPECT_FALSE(deleteThumbnailFile(images, images));
    EXPECT_TRUE(QFile::exists(outside));
    EXPECT_TRUE(QFile::exists(dir.filePath("elsewhere/x.bmp")));

    EXPECT_TRUE(deleteThumbnailFile(inside, images));
    EXPECT_FALSE(QFile::exists(inside));
    EXPECT_TRUE(deleteThumbnailFile(images + "/link.bmp", images));  // the link, not its target
    EXPECT_TRUE(QFile::exists(outside));
}

TEST(DataFolder, PathsLieUnderTheDocumentsFolder) {
    // The trailing slash of the documents path does not double up, and all four paths lie under
    // the same data folder.
    const DataFolder data = DataFolder::underDocuments("/home/u/Documents/");
    EXPECT_EQ(data.dataFolder(), "/home/u/Documents/Quenby Software/Watermark");
    EXPECT_EQ(data.imagesFolder(), "/home/u/Documents/Quenby Software/Watermark/Watermark_Images");
    EXPECT_EQ(data.runVariablesFile(), "/home/u/Documents/Quenby Software/Watermark/RunVar.ini");
    EXPECT_EQ(data.tempPdfFile(),
              "/home/u/Documents/Quenby Software/Watermark/Temp/QVTR_WATERMARK_TEMP_PDF.PDF");

    QTemporaryDir home;
    // standard() takes the documents folder from the environment, so HOME and XDG_CONFIG_HOME
    // point at a temporary home and are put back before asserting.
    const QByteArray oldHome = qgetenv("HOME"), oldConfig = qgetenv("XDG_CONFIG_HOME");
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", home.filePath(".config").toLocal8Bit());
    const QString standard = DataFolder::standard().runVariablesFile();
    qputenv("HOME", oldHome);
    qputenv("XDG_CONFIG_HOME", oldConfig);
    EXPECT_EQ(standard, home.filePath("Documents/Quenby Software/Watermark/RunVar.ini"));
}

// The programs pass the folder the user chose; the variable naming it is theirs to read, and
// the standard folder never follows it.
TEST(DataFolder, AChosenFolderIsTakenAsGivenAndTheEnvironmentIsNotRead) {
    QTemporaryDir dir;
    // A chosen folder is used directly as the data folder, with no subfolders added and its
    // trailing slash not doubled.
    const DataFolder data = DataFolder::chosenOrStandard(dir.filePath("demo/"));
    EXPECT_EQ(data.runVariablesFile(), dir.filePath("demo/RunVar.ini"));
    EXPECT_EQ(data.imagesFolder(), dir.filePath("demo/Watermark_Images"));

    const QString standard = DataFolder::standard().dataFolder();
    // An empty choice falls back to standard().
    EXPECT_EQ(DataFolder::chosenOrStandard({}).dataFolder(), standard);
    const QByteArray old = qgetenv(VELLORA_DATA_FOLDER_VARIABLE);
    // Setting the data-folder variable must not change standard(); its old value is restored
    // before the check.
    qputenv(VELLORA_DATA_FOLDER_VARIABLE, dir.filePath("demo").toLocal8Bit());
    const QString withVariable = DataFolder::standard().dataFolder();
    qputenv(VELLORA_DATA_FOLDER_VARIABLE, old);
    EXPECT_EQ(withVariable, standard);
}
