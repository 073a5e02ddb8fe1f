/*
 * Checks how LoadSettings and SaveSettings move an SSetting through an INI file, on disk or held
 * in an IniFile. A missing file gives the defaults, and loading fills every field, not only those
 * in the file. Saving keeps other sections and the order of keys already there. The FTP password
 * is stored scrambled, yet read back unchanged when written in clear, and long paths come back
 * whole. Most tests save, load again and compare the whole structure.
 */
#include "settings/settings.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "model/file_bytes.h"

using namespace vellora;

TEST(Settings, AFreshInstallationLoadsTheDefaults) {
    QTemporaryDir dir;
    SSetting settings;
    // Set to a non-default value first, so that the check below shows loading resets fields the
    // file does not name.
    settings.SetGlPos = 7;
    LoadSettings(settings, dir.filePath("RunVar.ini"));  // no file yet
    EXPECT_EQ(settings.SetGlPos, 3);
    EXPECT_EQ(settings.SetGlblBkFile, 1);
    EXPECT_DOUBLE_EQ(settings.SetGlPageSc, 100.0);
    EXPECT_EQ(settings.SetFTPPort, 21);
    EXPECT_EQ(settings.SetPrBeginPg, 1);
    EXPECT_EQ(settings.SetMlSubject, "Email send by The software");
    // Comparing with a default-built SSetting covers every field, not only the ones checked one by
    // one.
    EXPECT_EQ(settings, SSetting{});
}

TEST(Settings, SavesAll26KeysInOrderAndKeepsWhatItDoesNotUse) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RunVar.ini");
    writeBytes(path,
               "[Main]\nFileCount=0\n"
               "[Setting]\nSetFTPPort=2121\nSetGlPageSc=abc\nSetGlPageNO=1,7,10-15,-1,-2\n");
    SSetting settings;
    LoadSettings(settings, path);
    EXPECT_EQ(settings.SetFTPPort, 2121);
    EXPECT_DOUBLE_EQ(settings.SetGlPageSc, 0.0);  // not a number
    EXPECT_EQ(settings.SetGlPageNO, "1,7,10-15,-1,-2");
    EXPECT_EQ(settings.SetGlPos, 3);

    settings.SetGlPageSc = 50.0;
    ASSERT_TRUE(SaveSettings(settings, path));
    const IniFile file(path);
    EXPECT_EQ(file.readInt("Main", "FileCount", -1), 0);  // the rest of the file stays
    EXPECT_EQ(file.readString("Setting", "SetFTPPort"), "2121");
    // A double is written with five decimals: 50.0 becomes "50.00000".
    EXPECT_EQ(file.readString("Setting", "SetGlPageSc"), "50.00000");

    QStringList keys;
    // Only lines starting with Set are keys of interest here; section(u'=', 0, 0) keeps the text
    // before the first equals sign.
    for (const QString& line : QString::fromUtf8(file.toBytes()).split(u'\n'))
        if (line.startsWith("Set")) keys.append(line.section(u'=', 0, 0));
    // The three keys that were in the file keep their places; the rest follow in order.
    EXPECT_EQ(keys, QString("SetFTPPort SetGlPageSc SetGlPageNO SetGlRangeRadio "
                            "SetGlRangeNORadio SetGlblPageSc SetGlPos SetGlblBkFile SetGlBkRadio "
                            "SetGlPagePath SetPrPrRaido SetPrPDFAss SetPrRangeRaido SetPrBeginPg "
                            "SetPrEndPg SetSaAutoRun SetSaModeRd SetSaMinimized SetMlRecipients "
                            "SetMlSubject SetMlEmailBd SetMlAttName SetFTPServer SetFTPUsename "
                            "SetFTPPassword SetFTPPath")
                        .split(u' '));

    // Loading what was saved must give back the same values, including the scale that could not be
    // parsed and is now 50.
    SSetting again;
    LoadSettings(again, path);
    EXPECT_EQ(again, settings);
}

TEST(Settings, FtpPasswordNeverStandsInClearInTheFile) {
    IniFile file;
    SSetting settings;
    settings.SetFTPPassword = QString::fromUtf8("top-secret ключ");
    settings.SetFTPUsename = "uploader";
    // Saved into an IniFile in memory, so this test and the next ones never touch the disk.
    SaveSettings(settings, file);
    const QString text = QString::fromUtf8(file.toBytes());
    EXPECT_FALSE(text.contains("top-secret"));
    EXPECT_TRUE(text.contains("SetFTPUsename=uploader"));
    SSetting back;
    LoadSettings(back, file);
    EXPECT_EQ(back.SetFTPPassword, settings.SetFTPPassword);  // any character survives
}

// Another copy of the program keeps the FTP password in clear; it is read as it stands and
// survives the next save (which stores it scrambled).
TEST(Settings, FtpPasswordWrittenInClearIsKept) {
    // Each text is loaded as stored in clear, then saved (scrambled) and loaded again; both loads
    // must give it unchanged.
    for (const char* stored : {"s3cret!", "Passw0rd", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"}) {
        SCOPED_TRACE(stored);
        IniFile file;
        file.setContents(QStringLiteral("[Setting]\nSetFTPPassword=") + QLatin1String(stored) +
                         QStringLiteral("\n"));
        SSetting loaded;
        LoadSettings(loaded, file);
        EXPECT_EQ(loaded.SetFTPPassword, QLatin1String(stored));
        SaveSettings(loaded, file);
        SSetting again;
        LoadSettings(again, file);
        EXPECT_EQ(again.SetFTPPassword, QLatin1String(stored));
    }
}

TEST(Settings, LongFolderAndProgramPathsRoundTripUncut) {
    IniFile file;
    SSetting settings;
    // Over 300 characters after the prefix; both paths must come back with nothing cut.
    settings.SetGlPagePath = "/backups/" + QString(300, u'b');
    settings.SetPrPDFAss = "/opt/" + QString(300, u'p') + "/print-pdf";
    SaveSettings(settings, file);
    SSetting back;
    LoadSettings(back, file);
    EXPECT_EQ(back.SetGlPagePath, settings.SetGlPagePath);
    EXPECT_EQ(back.SetPrPDFAss, settings.SetPrPDFAss);
}
