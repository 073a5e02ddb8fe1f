#include "settings/extended_settings.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include <string>

#include "model/data_folder.h"
#include "model/file_bytes.h"
#include "model/ini_file.h"
#include "model/write_failure.h"

using namespace vellora;

TEST(ExtendedSettings, RoundTripKeepsTheRestOfTheFile) {
    QTemporaryDir dir;
    const QString path = DataFolder::at(dir.path()).extendedSettingsFile();
    EXPECT_EQ(path, dir.path() + "/Vellora.ini");
    EXPECT_EQ(ExtendedSettings::load(path), ExtendedSettings{});  // a fresh installation: all off

    ExtendedSettings settings;
    settings.breakSignatures = true;
    ASSERT_TRUE(settings.save(path));
    EXPECT_EQ(readBytes(path), "[General]\nBreakSignatures=1\nReplaceSameName=0\n");
    EXPECT_EQ(ExtendedSettings::load(path), settings);

    // What a newer version wrote stays where it was; the keys change in place, a new one goes to
    // the end of its section.
    writeBytes(path, "; kept\n[general]\nbreaksignatures=1\nFutureKey=x\n[Later]\nA=b\n");
    EXPECT_TRUE(ExtendedSettings::load(path).breakSignatures);
    settings.breakSignatures = false;
    settings.replaceSameName = true;
    ASSERT_TRUE(settings.save(path));
    EXPECT_EQ(
        readBytes(path),
        "; kept\n[general]\nbreaksignatures=0\nFutureKey=x\nReplaceSameName=1\n[Later]\nA=b\n");
    EXPECT_EQ(ExtendedSettings::load(path), settings);
}

// Only a plain "1" turns a switch on: anything damaged or unexpected leaves the safe default.
TEST(ExtendedSettings, DamagedOrUnexpectedValuesGiveTheDefault) {
    using namespace std::string_literals;
    const struct {
        std::string contents;
        bool breakSignatures;
        bool replaceSameName = false;
    } cases[] = {
        {"[General]\nBreakSignatures= 1 \n", true},
        {"[General]\r\nBreakSignatures=1\r\n", true},
        {"[General]\nBreakSignatures=yes\n", false},
        {"[General]\nBreakSignatures=2\n", false},
        {"[General]\nBreakSignatures\n", false},
        {"[Other]\nBreakSignatures=1\n", false},
        {"BreakSignatures=1\n", false},
        {"[General]\nReplaceSameName=1\nBreakSignatures=0\n", false, true},
        {"[General]\nReplaceSameName=on\n", false, false},
        {"\x80\x81\x00\x9f\xff\n[Gen"s, false},  // binary, cut short
    };
    QTemporaryDir dir;
    const QString path = dir.filePath("Vellora.ini");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.contents);
        writeBytes(path, QByteArray::fromStdString(c.contents));
        const ExtendedSettings loaded = ExtendedSettings::load(path);
        EXPECT_EQ(loaded.breakSignatures, c.breakSignatures);
        EXPECT_EQ(loaded.replaceSameName, c.replaceSameName);
    }
}

TEST(ExtendedSettings, AFileThatCannotBeReadOrWrittenLosesNothing) {
    QTemporaryDir dir;
    // A folder in the file's place: read as the defaults, never replaced.
    const QString folder = dir.filePath("Vellora.ini");
    ASSERT_TRUE(QDir().mkpath(folder + "/inside"));
    EXPECT_EQ(ExtendedSettings::load(folder), ExtendedSettings{});
    ExtendedSettings on;
    on.breakSignatures = true;
    QString error;
    EXPECT_FALSE(on.save(folder, &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_TRUE(QDir(folder + "/inside").exists());

    // A full disk keeps the previous file whole and leaves no scrap beside it.
    const QString path = dir.filePath("full/Vellora.ini");
    ASSERT_TRUE(QDir().mkpath(dir.filePath("full")));
    const QByteArray before = "[General]\nBreakSignatures=0\n[Later]\n" + QByteArray(200, 'x');
    writeBytes(path, before);
    error.clear();
    {
        FileSizeLimit diskFull(40);
        EXPECT_FALSE(on.save(path, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(path), before);
    EXPECT_EQ(QDir(dir.filePath("full")).entryList(QDir::Files), QStringList{"Vellora.ini"});
}
