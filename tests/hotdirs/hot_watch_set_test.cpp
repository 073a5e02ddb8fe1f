/*
 * Tests the set of hot-folder watchers, keyed by small integers, and how it shares one journal
 * file. The journal is held while any key is watching and released when the last one stops. A
 * start is refused with JournalUnavailable when someone else holds the journal. It is refused with
 * DirectoryRefused for a folder another key already watches or for a folder setup the set rejects,
 * and a refused start leaves the journal free. The fixture builds the folders and watermark list
 * in a temporary folder, and journalIsFree checks the lock by opening a second HotJournal on the
 * same file.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "hotdirs/hot_journal.h"
#include "hotdirs/hot_watch_set.h"
#include "support/gui_application.h"
#include "support/text_watermark_list.h"

// The set of watchers a front end runs: it holds the data folder's journal exactly while one of
// its folders is watched, and never watches one folder twice.
namespace vellora {
namespace {

class HotWatchSetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensureGuiApplication();  // the watchers' timers and notifiers
        ASSERT_TRUE(dir.isValid());
        // Folders a and b are watched and both write into out; the fixture stops if any of them
        // cannot be made.
        for (const char* folder : {"a", "b", "out"}) ASSERT_TRUE(QDir().mkpath(path(folder)));
        QFile list(path("marks.wlis"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        // Every HotDirectory from folder() takes its watermarks from this file unless a case
        // clears or replaces watermarkListFile.
        list.write(test::oneTextWatermarkList("HOTSTAMP", 40));
    }

    QString path(const QString& name) const { return dir.filePath(name); }

    HotDirectory folder(const QString& name) const {
        HotDirectory d;
        d.inFolder = path(name);
        d.outFolder = path("out");
        d.watermarkListFile = path("marks.wlis");
        return d;
    }

    // Whether another process (or anything else) could have the journal now.
    bool journalIsFree() const {
        // Opening succeeds only when nobody holds the journal, so true means the set has let it
        // go. The probe is local and is gone again before the next check.
        HotJournal other(path(kHotJournalFileName));
        QString error;
        return other.open(error);
    }

    QTemporaryDir dir;
};

TEST_F(HotWatchSetTest, HoldsTheJournalWhileAnyFolderIsWatched) {
    HotWatchSet set(path(kHotJournalFileName));
    QString error;
    ASSERT_EQ(set.start(0, folder("a"), {}, error), HotWatchSet::StartResult::Watching)
        << error.toStdString();
    ASSERT_EQ(set.start(1, folder("b"), {}, error), HotWatchSet::StartResult::Watching)
        << error.toStdString();
    // Two keys are watching, yet the probe must fail while either of them runs.
    EXPECT_FALSE(journalIsFree());
    set.stop(0);
    EXPECT_FALSE(set.isWatching(0));
    EXPECT_TRUE(set.isWatching(1));
    // Key 1 still runs, so the journal stays held after key 0 stops.
    EXPECT_FALSE(journalIsFree());
    set.stop(1);
    // Stopping the last key gives the journal back.
    EXPECT_TRUE(journalIsFree());

    // Held elsewhere, nothing starts.
    HotJournal other(path(kHotJournalFileName));
    // While other holds the journal, start must fail, leave key 0 unwatched and explain why in
    // error.
    ASSERT_TRUE(other.open(error));
    EXPECT_EQ(set.start(0, folder("a"), {}, error), HotWatchSet::StartResult::JournalUnavailable);
    EXPECT_TRUE(error.contains("another Vellora process")) << error.toStdString();
    EXPECT_FALSE(set.isWatching(0));
}

TEST_F(HotWatchSetTest, RefusesWhatCannotBeWatchedAndLetsTheJournalGo) {
    HotWatchSet set(path(kHotJournalFileName));
    QString error;
    ASSERT_EQ(set.start(0, folder("a"), {}, error), HotWatchSet::StartResult::Watching);
    // The same folder under another key (by another spelling of its path) would take each file
    // twice; starting the key again restarts it.
    HotDirectory again = folder("a");
    // b/../a/ names folder a with different text, and the set must still treat it as the folder
    // key 0 watches.
    again.inFolder = path("b/../a/");
    EXPECT_EQ(set.start(1, again, {}, error), HotWatchSet::StartResult::DirectoryRefused);
    EXPECT_EQ(error, QStringLiteral("the folder is watched already"));
    // Key 0 already owns folder a, so starting it again under this spelling counts as a restart,
    // not a duplicate.
    EXPECT_EQ(set.start(0, again, {}, error), HotWatchSet::StartResult::Watching);
    set.stopAll();

    struct Case {
        const char* name;
        HotDirectory directory;
        HotWatchSources sources;
        QString said;
    };
    HotDirectory missing = folder("a");
    missing.inFolder = path("missing");
    HotDirectory fromLibrary = folder("a");
    fromLibrary.watermarkListFile.clear();
    HotWatchSources unknownName;
    unknownName.only = QStringList{QStringLiteral("Nobody")};
    HotDirectory openPasswords = folder("a");
    // The passwords file points at the list, whose permissions are then widened so others may read
    // it, and start must refuse that.
    openPasswords.passwordsFile = path("marks.wlis");  // readable by others
    QFile::setPermissions(path("marks.wlis"),
                          QFile::ReadOwner | QFile::WriteOwner | QFile::ReadOther);
    const Case cases[] = {
        {"no such folder", missing, {}, "the watched folder does not exist"},
        {"nothing ticked in the library", fromLibrary, {}, "no watermark of the library is ticked"},
        {"--only names no watermark", folder("a"), unknownName, "no watermark named 'Nobody'"},
        {"passwords others may read", openPasswords, {}, "(chmod 600 it)"},
    };
    // Every case starts key 0 after stopAll and must be refused. The journal is only taken by a
    // start that ends up watching, so it must be free after each case.
    for (const Case& c : cases) {
        EXPECT_EQ(set.start(0, c.directory, c.sources, error),
                  HotWatchSet::StartResult::DirectoryRefused)
            << c.name;
        EXPECT_TRUE(error.contains(c.said)) << c.name << ": " << error.toStdString();
        EXPECT_TRUE(journalIsFree()) << c.name;
    }
}

}  // namespace
}  // namespace vellora
