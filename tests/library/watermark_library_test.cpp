#include "library/watermark_library.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>

#include "model/file_bytes.h"
#include "model/ini_file.h"
#include "model/sample_watermarks.h"
#include "model/watermark_list_store.h"
#include "settings/run_variables_file.h"

using namespace vellora;

namespace {

CWatermarkData textEntry(const QString& name) {
    CWatermarkData entry;
    entry.SetType(kTextKind);
    entry.setName(name);
    return entry;
}

// A data folder holding a "RunVar.ini" of sampleWatermarks(count) and the settings.
class LibraryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_folder.ensureCreated());
        m_settings.SetGlPos = 8;
    }
    void store(int count) {
        ASSERT_TRUE(
            SaveRunVariables(sampleWatermarks(count), m_settings, m_folder.runVariablesFile()));
    }
    // The library as a fresh start would load it, "+" after a ticked entry's name.
    QStringList stored() const {
        CWatermarkList list;
        LoadWatermarks(list, m_folder.runVariablesFile());
        QStringList names;
        for (const CWatermarkData& e : list) names << e.WMName + (e.WMOnCheck ? "+" : "");
        return names;
    }
    static QStringList names(const WatermarkLibrary& library) {
        QStringList names;
        for (const CWatermarkData& e : library.list()) names << e.WMName + (e.WMOnCheck ? "+" : "");
        return names;
    }
    QString file(const QString& name) const { return m_dir.filePath(name); }

    QTemporaryDir m_dir;
    DataFolder m_folder = DataFolder::at(m_dir.filePath("data"));
    SSetting m_settings;
};

}  // namespace

TEST_F(LibraryTest, EveryChangeReachesTheFileAndReloadsAsItWas) {
    store(3);
    WatermarkLibrary library(m_folder, m_settings);
    library.load();
    ASSERT_EQ(names(library), (QStringList{"WM 0", "WM 1+", "WM 2"}));
    EXPECT_EQ(library.checkedCount(), 1);

    EXPECT_TRUE(library.setTick(0, true));
    EXPECT_FALSE(library.setTick(0, true));
    const int added = library.add(textEntry("New"));
    EXPECT_EQ(added, 3);
    CWatermarkData copy = library.duplicateOf(1);
    EXPECT_EQ(copy.WMName, "Copy of WM 1");
    EXPECT_TRUE(copy.WMThumPath.isEmpty());
    library.add(std::move(copy));
    library.swap(0, 2);
    CWatermarkData edited = textEntry("Edited");
    library.replace(1, std::move(edited));
    EXPECT_FALSE(library.remove({3}));
    library.waitForWrites();

    // Added entries come unticked; an edit keeps the row's tick.
    const QStringList expected{"WM 2", "Edited+", "WM 0+", "Copy of WM 1"};
    EXPECT_EQ(names(library), expected);
    EXPECT_EQ(stored(), expected);
    WatermarkLibrary reloaded(m_folder, m_settings);
    reloaded.load();
    EXPECT_EQ(names(reloaded), expected);
    EXPECT_EQ(reloaded.checkedCount(), 2);
    EXPECT_EQ(library.checkedCount(), 2);

    EXPECT_EQ(library.setEveryTick(true), 2);
    EXPECT_EQ(library.setEveryTick(true), 0);
    EXPECT_TRUE(library.remove({0, 1}));
    library.waitForWrites();
    EXPECT_EQ(stored(), (QStringList{"WM 0+", "Copy of WM 1+"}));
    EXPECT_EQ(library.checkedCount(), 2);
}

// Each change writes only its part while "RunVar.ini" is there (the settings on disk stay as
// they were), and rebuilds the whole file, settings included, when it has gone.
TEST_F(LibraryTest, AChangeUpdatesTheFileOrRebuildsItWhenMissing) {
    const QString listFile = file("shared.wlis");
    ASSERT_TRUE(SaveWatermarkList(sampleWatermarks(2), listFile, false));
    const std::pair<const char*, std::function<void(WatermarkLibrary&)>> changes[] = {
        {"tick", [](WatermarkLibrary& l) { l.setTick(0, true); }},
        {"tick all", [](WatermarkLibrary& l) { l.setEveryTick(true); }},
        {"add", [](WatermarkLibrary& l) { l.add(textEntry("New")); }},
        {"edit", [](WatermarkLibrary& l) { l.replace(2, textEntry("Edited")); }},
        {"delete", [](WatermarkLibrary& l) { l.remove({1}); }},
        {"move", [](WatermarkLibrary& l) { l.swap(1, 2); }},
        {"import", [&](WatermarkLibrary& l) { EXPECT_EQ(l.importList(listFile, nullptr), 4); }},
    };
    for (const auto& [name, change] : changes) {
        for (const bool missing : {false, true}) {
            SCOPED_TRACE(std::string(name) + (missing ? ", file missing" : ", file present"));
            m_settings.SetGlPos = 8;
            store(4);
            WatermarkLibrary library(m_folder, m_settings);
            library.load();
            if (missing) {
                ASSERT_TRUE(QFile::remove(m_folder.runVariablesFile()));
            }
            m_settings.SetGlPos = 3;  // changed since the file was written
            change(library);
            library.waitForWrites();

            EXPECT_EQ(stored(), names(library));
            SSetting written;
            LoadSettings(written, m_folder.runVariablesFile());
            EXPECT_EQ(written.SetGlPos, missing ? 3 : 8);
        }
    }
}

TEST_F(LibraryTest, ImportAppendsWithUniqueNamesAndRefusesOtherFiles) {
    store(2);
    const QString listFile = file("shared.wlis");
    ASSERT_TRUE(SaveWatermarkList(sampleWatermarks(3), listFile, false));
    WatermarkLibrary library(m_folder, m_settings);
    library.load();
    QList<std::pair<int, int>> inserted;
    QObject::connect(&library, &WatermarkLibrary::entriesAboutToBeInserted,
                     [&](int first, int last) {
                         inserted << std::pair{first, last};
                     });

    EXPECT_EQ(library.importList(listFile, nullptr), 2);
    library.waitForWrites();
    const QStringList expected{"WM 0", "WM 1+", "WM 0(1)", "WM 1(1)+", "WM 2"};
    EXPECT_EQ(names(library), expected);
    EXPECT_EQ(stored(), expected);
    EXPECT_EQ(inserted, (QList<std::pair<int, int>>{{2, 4}}));
    // Every entry has a key of its own, by which its row is found.
    for (int row = 0; row < library.size(); ++row)
        EXPECT_EQ(library.rowOfKey(library.at(row).ThumbIndex), row);

    const QByteArray before = readBytes(m_folder.runVariablesFile());
    writeBytes(file("notes.txt"), "nothing of a list\n");
    for (const QString& bad : {file("notes.txt"), file("absent.wlis")}) {
        QString error;
        EXPECT_EQ(library.importList(bad, &error), -1);
        EXPECT_FALSE(error.isEmpty());
    }
    library.waitForWrites();
    EXPECT_EQ(library.size(), 5);
    EXPECT_EQ(inserted.size(), 1);
    EXPECT_EQ(readBytes(m_folder.runVariablesFile()), before);
}

// Only files inside the images folder are deleted: a list from elsewhere may name any path.
TEST_F(LibraryTest, EditsAndDeletesTakeTheirThumbnailsFromTheImagesFolderOnly) {
    store(3);
    WatermarkLibrary library(m_folder, m_settings);
    library.load();
    const QString inside = QDir(m_folder.imagesFolder()).filePath("WM 0.bmp");
    const QString outside = file("elsewhere.bmp");
    for (const QString& path : {inside, outside}) writeBytes(path, "BM");
    const int outsideRow = library.add(textEntry("Outside"));
    // Thumbnails made on the worker: the entry's path follows, the file is kept.
    EXPECT_EQ(library.thumbnailMade(library.at(0).ThumbIndex, {}, inside), 0);
    EXPECT_EQ(library.thumbnailMade(library.at(outsideRow).ThumbIndex, {}, outside), outsideRow);
    library.waitForWrites();
    EXPECT_EQ(IniFile(m_folder.runVariablesFile()).readString("WatermarkList0", "WMThumPath"),
              inside);

    CWatermarkData edited = library.at(0);
    edited.WMThumPath.clear();
    const int oldKey = library.at(0).ThumbIndex;
    library.replace(0, std::move(edited));
    EXPECT_FALSE(QFile::exists(inside));
    EXPECT_EQ(library.rowOfKey(oldKey), -1);
    // A thumbnail that arrives for the entry as it was before the edit is not wanted.
    writeBytes(inside, "BM");
    EXPECT_EQ(library.thumbnailMade(oldKey, {}, inside), -1);
    EXPECT_FALSE(QFile::exists(inside));

    library.remove({outsideRow});
    EXPECT_TRUE(QFile::exists(outside));
}

// A data folder that cannot be written: the changes stay in the list, closing says why, and a
// later save, once the folder can be written, keeps every one of them.
TEST_F(LibraryTest, AnUnwritableDataFolderLosesNothing) {
    writeBytes(file("blocked"), "a file where the folder should be");
    const DataFolder blocked = DataFolder::at(file("blocked/data"));
    WatermarkLibrary library(blocked, m_settings);
    library.load();
    library.add(textEntry("Kept"));
    library.setTick(0, true);
    library.waitForWrites();
    EXPECT_EQ(names(library), QStringList{"Kept+"});

    QString error;
    EXPECT_FALSE(library.saveAll(&error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(names(library), QStringList{"Kept+"});

    ASSERT_TRUE(QFile::remove(file("blocked")));
    ASSERT_TRUE(blocked.ensureCreated());
    EXPECT_TRUE(library.saveAll(&error));
    CWatermarkList saved;
    ASSERT_TRUE(LoadWatermarks(saved, blocked.runVariablesFile()));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0].WMName, "Kept");
    EXPECT_EQ(saved[0].WMOnCheck, 1);
}
