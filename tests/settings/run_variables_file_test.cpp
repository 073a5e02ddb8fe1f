/*
 * Tests saving and loading the watermark list and the settings in one INI file, and the background
 * writer that saves them. SaveRunVariables writes the whole file, replacing its old contents, but
 * a failed write leaves the previous file and no extra file. LoadWatermarks keeps the sections it
 * cannot interpret so that the next save writes them back. RunVariablesWriter takes change notices
 * through post or postAndWait and merges those that wait.
 */
#include "settings/run_variables_file.h"
#include "settings/run_variables_writer.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "model/ini_file.h"
#include "model/watermark_list_store.h"
#include "model/write_failure.h"

#include "model/file_bytes.h"
#include "model/sample_watermarks.h"

using namespace vellora;

TEST(RunVariablesFile, WritesListAndSettingsIntoAFreshFile) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RunVar.ini");
    {
        QFile old(path);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        // These stale sections and the old FileCount must not survive the save.
        old.write("[Main]\nFileCount=9\n[WatermarkList8]\nWMType=0\n[Stale]\nx=1\n");
    }
    SSetting settings;
    settings.SetFTPPort = 2121;
    ASSERT_TRUE(SaveRunVariables(sampleWatermarks(3), settings, path));

    const IniFile file(path);
    // Only the written sections remain, in this order: Main, then one section per watermark, then
    // Setting.
    EXPECT_EQ(file.sectionNames(), QStringList({"Main", "WatermarkList0", "WatermarkList1",
                                                "WatermarkList2", "Setting"}));
    EXPECT_EQ(file.readInt("Setting", "SetFTPPort", 0), 2121);
    CWatermarkList loaded;
    ASSERT_TRUE(LoadWatermarks(loaded, path));
    ASSERT_EQ(loaded.size(), 3);
    EXPECT_EQ(loaded[2].WMName, "WM 2");
    EXPECT_EQ(loaded[1].WMOnCheck, 1);
}

TEST(RunVariablesFile, AFailedWriteKeepsTheWholePreviousLibrary) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RunVar.ini");
    ASSERT_TRUE(SaveRunVariables(sampleWatermarks(2), SSetting{}, path));
    const QByteArray before = readBytes(path);

    QString error;
    {
        // The cap lies just above the old file's size, so writing 40 watermarks must fail partway.
        // The scope ends the cap before the file is read back.
        FileSizeLimit diskFull(before.size() + 100);
        EXPECT_FALSE(SaveRunVariables(sampleWatermarks(40), SSetting{}, path, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(path), before);
    // No temporary or partial file remains beside the original.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{"RunVar.ini"});
}

// Closing the program writes a fresh file from what it loaded: what it did not understand is part
// of that, down to the settings' unknown keys, and the settings' own keys carry today's values.
TEST(RunVariablesFile, ClosingKeepsWhatTheProgramDidNotUnderstand) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RunVar.ini");
    // Section 0 has a type the loader does not accept, section 1 is a loadable shape, and section
    // 2 lies past FileCount=2.
    writeBytes(path,
               "[Main]\nFileCount=2\n"
               "[WatermarkList0]\nWMType=5\nWMName=Newer\n"
               "[WatermarkList1]\nWMType=4\nWMName=Box\nShapeWMName=Box\nShapeWMBevel=2\n"
               "[WatermarkList2]\nWMType=0\nWMName=Left over\n"
               "[Setting]\nSetFTPPort=21\nSetFutureOption=on\n");
    CWatermarkList list;
    ASSERT_TRUE(LoadWatermarks(list, path));
    // Only the shape entry becomes a list entry.
    ASSERT_EQ(list.size(), 1);
    SSetting settings;
    LoadSettings(settings, path);
    settings.SetFTPPort = 2121;
    ASSERT_TRUE(SaveRunVariables(list, settings, path));

    const IniFile file(path);
    // FileCount stays 2 because the understood entry and the kept unknown section are both
    // written.
    EXPECT_EQ(file.readInt("Main", "FileCount", -1), 2);
    // The understood entry is written first, so it moves from section 1 to section 0 with all its
    // keys.
    EXPECT_EQ(file.readString("WatermarkList0", "WMName"), "Box");
    EXPECT_EQ(file.readInt("WatermarkList0", "ShapeWMBevel", -1), 2);
    // The unknown section is copied line for line into the next index.
    EXPECT_EQ(file.sectionLines("WatermarkList1"), QStringList({"WMType=5", "WMName=Newer"}));
    EXPECT_EQ(file.readString("WatermarkList2", "WMName"), "Left over");
    EXPECT_EQ(file.readString("Setting", "SetFutureOption"), "on");
    EXPECT_EQ(file.readInt("Setting", "SetFTPPort", 0), 2121);
}

// Ticks posted faster than the file is written: those that wait are written together from the
// newest list, in order, and none is lost when the writer goes.
TEST(RunVariablesWriter, ChangesThatWaitAreWrittenTogetherAndNoneIsLost) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RunVar.ini");
    // Two thousand entries make each write slow enough that posts pile up behind it.
    CWatermarkList list = sampleWatermarks(2000);
    SSetting settings;
    ASSERT_TRUE(SaveRunVariables(list, settings, path));
    int writes = 0;
    {
        RunVariablesWriter writer(path);
        for (int i = 0; i < 40; ++i) {
            list[i * 50].WMOnCheck = 1;
            // Each notice marks only one entry's check as changed.
            writer.post(list, settings, WatermarkListChanges::ofChecks({i * 50}));
        }
        // The first entry is unchecked after being checked, so the file must end with 0 for it.
        list[0].WMOnCheck = 0;  // the last change of the first entry wins
        writer.post(list, settings, WatermarkListChanges::ofChecks({0}));
        // The count is read before the writer is destroyed, and the writer's destruction at the
        // end of the scope still writes whatever is pending.
        writes = writer.writes();
    }
    // Fewer than 41 writes for 41 posts shows that waiting posts were merged.
    EXPECT_LT(writes, 41);
    const IniFile file(path);
    for (int i = 0; i < 40; ++i) {
        EXPECT_EQ(file.readInt(watermarkSectionName(i * 50), QStringLiteral("WMOnCheck"), -1),
                  i == 0 ? 0 : 1)
            << i * 50;
    }
    // Updating only checks must keep the settings section.
    EXPECT_TRUE(file.hasSection(QStringLiteral("Setting")));
}

// A file that went missing is written whole, the settings included; closing writes the whole
// file afresh and says when it could not.
TEST(RunVariablesWriter, AMissingFileIsWrittenWholeAndAFailedWriteIsReported) {
    QTemporaryDir dir;
    const QString path = dir.filePath("RunVar.ini");
    const CWatermarkList list = sampleWatermarks(3);
    SSetting settings;
    settings.SetGlPageSc = 42;
    RunVariablesWriter writer(path);
    // Even a notice about one check writes the whole file, settings included, when the file is
    // absent.
    EXPECT_TRUE(writer.postAndWait(list, settings, WatermarkListChanges::ofChecks({1})));
    CWatermarkList stored;
    ASSERT_TRUE(LoadWatermarks(stored, path));
    EXPECT_EQ(stored.size(), 3);
    EXPECT_DOUBLE_EQ(
        IniFile(path).readDouble(QStringLiteral("Setting"), QStringLiteral("SetGlPageSc"), 0), 42);

    // The parent folder does not exist, so the write fails and the error text is filled.
    RunVariablesWriter nowhere(dir.filePath("missing/RunVar.ini"));
    QString error;
    EXPECT_FALSE(nowhere.postAndWait(list, settings, WatermarkListChanges::everything(), &error));
    EXPECT_FALSE(error.isEmpty());
}
