/*
 * Runs the command-line watcher as a child process over a temporary "in" folder and checks what
 * becomes of each arrival. A good file ends as a stamped copy in out and its source in done; a bad
 * one ends in error beside a text file giving the reason. The fixture writes the watermark list
 * and password file, starts watchers with a 300 ms settle time, waits for them to report
 * "watching" and keeps each one's stderr. arrivals and drop produce the arriving files,
 * waitForSettled polls the folders, and expectEachStampedOnce checks the final state; tear-down
 * kills any watcher still running.
 */
#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QThread>

#include <qpdf/Pl_Buffer.hh>
#include <qpdf/QPDF.hh>
#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

#include <sys/mount.h>

#include <map>
#include <memory>
#include <thread>
#include <vector>

#include "support/test_paths.h"
#include "support/text_watermark_list.h"

// Folders that stamp what arrives: every good file exactly once, every bad one set aside with
// its reason, whatever arrives how, and whenever the watcher is killed.
namespace vellora {
namespace {

using test::corpusFile;

// isStampedCopy recognises a stamp by finding this word in the first page's content.
const QByteArray kWatermarkList = test::oneTextWatermarkList("HOTSTAMP", 40);

const QStringList kGoodSources{QStringLiteral("pysample-minimal-document.pdf"),
                               QStringLiteral("pysample-pdflatex-4-pages.pdf"),
                               QStringLiteral("pysample-002-trivial-libre-office-writer.pdf"),
                               QStringLiteral("pysample-habibi-rotated.pdf")};
// The locked source opens with kLockedPassword, which SetUp writes into the passwords file.
const QString kLockedSource = QStringLiteral("pysample-libreoffice-writer-password.pdf");
const QString kLockedPassword = QStringLiteral("openpassword");

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    // Yields an empty array when the file cannot be opened; the damaged-file check relies on an
    // empty reason meaning none was written.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << path.toStdString();
    // A failed ASSERT here leaves only this helper, and the calling test goes on.
    ASSERT_EQ(f.write(data), data.size());
}

// A stamped output: opens (with the password when it is protected), has the source's pages, and
// its first page carries the watermark.
::testing::AssertionResult isStampedCopy(const QString& output, int pages,
                                         const QString& password = {}) {
    // processFile throws on a damaged file or a wrong password, and the catch turns that into a
    // failure naming the file.
    try {
        QPDF pdf;
        pdf.processFile(output.toLocal8Bit().constData(), password.toLocal8Bit().constData());
        auto all = QPDFPageDocumentHelper(pdf).getAllPages();
        if (int(all.size()) != pages)
            return ::testing::AssertionFailure()
                   << output.toStdString() << ": " << all.size() << " pages, not " << pages;
        Pl_Buffer buffer("content");
        all.front().pipeContents(&buffer);
        std::unique_ptr<Buffer> data(buffer.getBuffer());
        const std::string text(reinterpret_cast<const char*>(data->getBuffer()), data->getSize());
        if (text.find("HOTSTAMP") == std::string::npos)
            return ::testing::AssertionFailure() << output.toStdString() << " has no stamp";
        return ::testing::AssertionSuccess();
    } catch (const std::exception& e) {
        return ::testing::AssertionFailure() << output.toStdString() << ": " << e.what();
    }
}

int pageCountOf(const QString& path, const QString& password = {}) {
    QPDF pdf;
    pdf.processFile(path.toLocal8Bit().constData(), password.toLocal8Bit().constData());
    return int(QPDFPageDocumentHelper(pdf).getAllPages().size());
}

QStringList namesIn(const QString& folder) {
    // Hidden files are listed too, so a leftover dot-named temporary file shows up in the name
    // comparisons.
    return QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

class HotDirectories : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The data folder is handed to the watcher through its environment in startWatcherWith;
        // offscreen lets it start without a display.
        for (const char* folder : {"in", "out", "done", "error", "data"})
            ASSERT_TRUE(QDir().mkpath(path(QString::fromLatin1(folder))));
        writeFile(path(QStringLiteral("marks.wlis")), kWatermarkList);
        writeFile(path(QStringLiteral("passwords")), kLockedPassword.toUtf8() + "\n");
        QFile::setPermissions(path(QStringLiteral("passwords")),
                              QFile::ReadOwner | QFile::WriteOwner);
    }

    void TearDown() override {
        // Kills rather than terminates, so a failing test never leaves a watcher running.
        for (auto& p : watchers) stopWatcher(*p, true);
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    QString in(const QString& name) const { return path(QStringLiteral("in/") + name); }

    // Defaults to the out folder and two jobs.
    QProcess& startWatcher(const QString& out = {}, int jobs = 2) {
        return startWatcherWith({QStringLiteral("--out"), out.isEmpty() ? path("out") : out,
                                 QStringLiteral("--jobs"), QString::number(jobs)});
    }

    // A watcher of "in" with the done and error folders, the watermarks and passwords, and
    // `action`: where the stamped files go and how.
    QProcess& startWatcherWith(const QStringList& action) {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("VELLORA_DATA_FOLDER"), path(QStringLiteral("data")));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process->setProcessEnvironment(env);
        process->setProgram(test::cliPath());
        process->setArguments(QStringList{QStringLiteral("watch"), QStringLiteral("--in"),
                                          path("in"), QStringLiteral("--done"), path("done"),
                                          QStringLiteral("--error"), path("error"),
                                          QStringLiteral("--watermarks"), path("marks.wlis"),
                                          QStringLiteral("--passwords"), path("passwords"),
                                          QStringLiteral("--settle-ms"), QStringLiteral("300")} +
                              action);
        process->start();
        EXPECT_TRUE(process->waitForStarted());
        // Watching once it says so.
        QElapsedTimer t;
        t.start();
        // Polls stderr for up to 30 s; a timeout is not failed here, and the later waits report it
        // with the log.
        while (!stderrOf(*process).contains(QLatin1String("watching")) && t.elapsed() < 30000)
            process->waitForReadyRead(200);
        // unique_ptr keeps each QProcess at a fixed address as the vector grows, so the returned
        // reference and the logs key stay valid.
        watchers.push_back(std::move(process));
        return *watchers.back();
    }

    QString stderrOf(QProcess& p) {
        // readAllStandardError drains what was read, so the text is accumulated per process and
        // each call returns the whole log so far.
        logs[&p] += QString::fromUtf8(p.readAllStandardError());
        return logs[&p];
    }

    void stopWatcher(QProcess& p, bool kill) {
        // terminate asks the watcher to stop and leaves it time to finish, while kill ends it at
        // once; either way the wait lasts up to 60 s.
        if (p.state() == QProcess::NotRunning) return;
        if (kill) {
            p.kill();
        } else {
            p.terminate();
        }
        p.waitForFinished(60000);
    }

    // Until `count` files have gone from the watched folder into done and error.
    bool waitForSettled(int count, int timeoutMs) {
        QElapsedTimer t;
        t.start();
        while (t.elapsed() < timeoutMs) {
            // The ".pdf" filter also matches reason files such as "x.pdf.txt", so subtracting the
            // ".txt" count leaves the failed sources only: one damaged file gives 2 − 1 = 1.
            const int finished = namesIn(path("done")).size() +
                                 int(namesIn(path("error")).filter(QStringLiteral(".pdf")).size()) -
                                 int(namesIn(path("error")).filter(QStringLiteral(".txt")).size());
            // The in folder must also be empty, so a slow file still being written keeps the wait
            // going.
            if (finished >= count && namesIn(path("in")).isEmpty()) return true;
            for (auto& w : watchers) w->waitForReadyRead(100);
            QThread::msleep(100);
        }
        return false;
    }

    QTemporaryDir dir;
    std::vector<std::unique_ptr<QProcess>> watchers;
    std::map<QProcess*, QString> logs;
};

struct Arrival {
    QString name;
    QString source;  // corpus file; empty: damaged
    bool slow = false;
    bool locked = false;
};

// Drops the files into the folder as other programs would: most copied at once, some written
// slowly in chunks while kept open, damaged ones, protected ones.
std::vector<Arrival> arrivals(int count) {
    std::vector<Arrival> list;
    for (int i = 0; i < count; ++i) {
        Arrival a;
        // Four-digit, zero-padded numbers make name order match arrival order, as the sorted
        // comparison expects.
        a.name = QStringLiteral("doc-%1.pdf").arg(i, 4, 10, QLatin1Char('0'));
        // In every 25 files, index 3 is damaged, 7 is locked and 11 is written slowly; the rest
        // cycle through the four good sources.
        if (i % 25 == 3) {
            a.source.clear();  // damaged
        } else if (i % 25 == 7) {
            a.source = corpusFile(kLockedSource);
            a.locked = true;
        } else {
            a.source = corpusFile(kGoodSources.at(i % kGoodSources.size()));
            a.slow = i % 25 == 11;
        }
        list.push_back(a);
    }
    return list;
}

void drop(const QString& folder, const std::vector<Arrival>& list, int burst) {
    std::vector<std::thread> slowCopies;
    for (size_t i = 0; i < list.size(); ++i) {
        const Arrival& a = list[i];
        const QString target = folder + QLatin1Char('/') + a.name;
        if (a.source.isEmpty()) {
            // A damaged file is the first third of a good one.
            QByteArray damaged = bytesOf(corpusFile(kGoodSources.front()));
            damaged.truncate(damaged.size() / 3);
            writeFile(target, damaged);
        } else if (a.slow) {
            // Three chunks, each after a pause longer than the settle time, the file open
            // throughout: taken only once it is closed.
            slowCopies.emplace_back([source = a.source, target] {
                const QByteArray data = bytesOf(source);
                QFile f(target);
                if (!f.open(QIODevice::WriteOnly)) return;
                // third is rounded up by one, so three writes cover every byte: 10 bytes give
                // chunks of 4, 4 and 2. Each 700 ms pause outlasts the 300 ms settle time.
                const qsizetype third = data.size() / 3 + 1;
                for (qsizetype at = 0; at < data.size(); at += third) {
                    f.write(data.mid(at, third));
                    f.flush();
                    QThread::msleep(700);
                }
            });
        } else {
            writeFile(target, bytesOf(a.source));
        }
        // A 500 ms pause follows every burst full of files.
        if ((i + 1) % size_t(burst) == 0) QThread::msleep(500);
    }
    // drop returns only after every slow copy has closed its file.
    for (std::thread& t : slowCopies) t.join();
}

void expectEachStampedOnce(const QString& root, const std::vector<Arrival>& list) {
    const QString out = root + QStringLiteral("/out");
    QStringList expected;
    for (const Arrival& a : list) {
        // A damaged file must be in error with a reason that is not empty; it gets no output.
        if (a.source.isEmpty()) {
            EXPECT_TRUE(QFile::exists(root + "/error/" + a.name)) << a.name.toStdString();
            EXPECT_FALSE(bytesOf(root + "/error/" + a.name + ".txt").isEmpty())
                << "no reason for " << a.name.toStdString();
            continue;
        }
        expected.append(a.name);
        EXPECT_TRUE(QFile::exists(root + "/done/" + a.name)) << a.name.toStdString();
        const QString password = a.locked ? kLockedPassword : QString();
        // The stamped copy must have as many pages as its source, opened with the password when
        // locked.
        EXPECT_TRUE(isStampedCopy(out + "/" + a.name, pageCountOf(a.source, password), password));
    }
    expected.sort();
    // Exactly once: one output per good file, none numbered as a second copy, no temporary
    // file left.
    EXPECT_EQ(namesIn(out), expected);
    // Every file must have left the in folder.
    EXPECT_TRUE(namesIn(root + "/in").isEmpty()) << namesIn(root + "/in").join(' ').toStdString();
}

TEST_F(HotDirectories, BurstsOfFiveHundredAreEachStampedOnceAndBadOnesSetAside) {
    QProcess& watcher = startWatcher();
    const std::vector<Arrival> list = arrivals(500);
    drop(path("in"), list, 100);
    ASSERT_TRUE(waitForSettled(500, 600000)) << stderrOf(watcher).right(2000).toStdString();
    expectEachStampedOnce(dir.path(), list);
    // Index 3 is the first damaged arrival.
    const QString damaged = QString::fromUtf8(bytesOf(path("error/doc-0003.pdf.txt")));
    EXPECT_TRUE(damaged.contains(QStringLiteral("Failed to add watermark! Error code: 101")))
        << damaged.toStdString();
    // After a terminate, the watcher must exit normally with code 0.
    stopWatcher(watcher, false);
    EXPECT_EQ(watcher.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(watcher.exitCode(), 0) << stderrOf(watcher).right(2000).toStdString();
}

// Killed at random moments during a burst and started again each time: still exactly once.
TEST_F(HotDirectories, KilledFiveTimesDuringABurstStillStampsEachFileOnce) {
    const std::vector<Arrival> list = arrivals(150);
    // Files arrive on their own thread while watchers start and get killed.
    std::thread dropping([&] { drop(path("in"), list, 30); });
    // A fixed seed makes the kill moments repeat from run to run.
    QRandomGenerator random(20261213);
    for (int kill = 0; kill < 5; ++kill) {
        QProcess& watcher = startWatcher();
        // Each watcher lives 300 to 1499 ms before being killed.
        QThread::msleep(300 + random.bounded(1200));
        stopWatcher(watcher, true);
    }
    dropping.join();
    // The last watcher starts only once every file has arrived and is left to finish.
    QProcess& last = startWatcher();
    ASSERT_TRUE(waitForSettled(150, 600000)) << stderrOf(last).right(2000).toStdString();
    expectEachStampedOnce(dir.path(), list);
}

// Files that arrived while nothing watched are taken at start; a file whose name arrives again
// later is another file and is stamped under a name of its own.
TEST_F(HotDirectories, FilesWaitingAtStartAndANameArrivingAgain) {
    // early.pdf is written before any watcher runs; that source has four pages.
    writeFile(in(QStringLiteral("early.pdf")), bytesOf(corpusFile(kGoodSources.at(1))));
    QProcess& watcher = startWatcher();
    ASSERT_TRUE(waitForSettled(1, 120000)) << stderrOf(watcher).toStdString();
    EXPECT_TRUE(isStampedCopy(path("out/early.pdf"), 4));
    const QByteArray first = bytesOf(path("out/early.pdf"));
    // The same name arrives again with the one-page source after the first was moved to done.
    writeFile(in(QStringLiteral("early.pdf")), bytesOf(corpusFile(kGoodSources.at(0))));
    ASSERT_TRUE(waitForSettled(2, 120000)) << stderrOf(watcher).toStdString();
    // The first output is left untouched, and the new file takes the next numbered name.
    EXPECT_EQ(bytesOf(path("out/early.pdf")), first);
    EXPECT_TRUE(isStampedCopy(path("out/early(1).pdf"), 1));
}

// A full output disk pauses the folder, and it goes on once there is room.
TEST_F(HotDirectories, AFullOutputDiskPausesUntilThereIsRoom) {
    const QString out = path(QStringLiteral("small-disk"));
    ASSERT_TRUE(QDir().mkpath(out));
    // Mounting a 4 MiB tmpfs needs privileges; without them the test is skipped.
    if (::mount("tmpfs", QFile::encodeName(out).constData(), "tmpfs", 0, "size=4m") != 0)
        GTEST_SKIP() << "cannot mount a small file system here (needs root)";
    // The destructor detaches the mount when the test leaves scope, even after a failed ASSERT.
    struct Unmount {
        QString at;
        ~Unmount() { ::umount2(QFile::encodeName(at).constData(), MNT_DETACH); }
    } unmount{out};
    // Leave less room than one stamped copy takes.
    writeFile(out + QStringLiteral("/filler"), QByteArray(4 * 1024 * 1024 - 8 * 1024, 'x'));
    // One job, so the three files go through one at a time.
    QProcess& watcher = startWatcher(out, 1);
    for (int i = 0; i < 3; ++i) {
        writeFile(in(QStringLiteral("p%1.pdf").arg(i)), bytesOf(corpusFile(kGoodSources.at(1))));
    }
    QElapsedTimer t;
    t.start();
    while (!stderrOf(watcher).contains(QLatin1String("paused:")) && t.elapsed() < 60000)
        watcher.waitForReadyRead(200);
    ASSERT_TRUE(stderrOf(watcher).contains(QLatin1String("paused:")))
        << stderrOf(watcher).toStdString();
    EXPECT_TRUE(namesIn(path("error")).isEmpty()) << "a full disk is not the file's fault";
    // Deleting the filler frees the room, and the watcher must go on by itself.
    QFile::remove(out + QStringLiteral("/filler"));
    ASSERT_TRUE(waitForSettled(3, 120000)) << stderrOf(watcher).toStdString();
    t.restart();
    while (!stderrOf(watcher).contains(QLatin1String("resumed")) && t.elapsed() < 30000)
        watcher.waitForReadyRead(200);
    EXPECT_TRUE(stderrOf(watcher).contains(QLatin1String("resumed")));
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(isStampedCopy(out + QStringLiteral("/p%1.pdf").arg(i), 4));
    stopWatcher(watcher, false);
}

// Stamping in place with backups in a folder: what a killed watcher left there is cleared at
// start, the folder's own files stay, and each arrival leaves its backup there.
TEST_F(HotDirectories, InPlaceClearsWhatAKilledWatcherLeftInTheBackupFolder) {
    const QString backups = path(QStringLiteral("backups"));
    ASSERT_TRUE(QDir().mkpath(backups));
    // Turns on backups kept in the backups folder.
    writeFile(path(QStringLiteral("settings.wlis")),
              "[Setting]\nSetGlblBkFile=1\nSetGlBkRadio=1\nSetGlPagePath=" +
                  QFile::encodeName(backups) + "\n");
    // A hidden partial backup like the ones a killed watcher leaves, with its modification time
    // set a minute back before the watcher starts.
    const QString left = backups + QStringLiteral("/.report.pdf.Ab12Cd.vellora-part");
    writeFile(left, "half a backup");
    writeFile(backups + QStringLiteral("/kept.pdf"), "the user's own");
    {
        QFile file(left);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(file.setFileTime(QDateTime::currentDateTime().addSecs(-60),
                                     QFileDevice::FileModificationTime));
    }
    QProcess& watcher =
        startWatcherWith({QStringLiteral("--in-place"), QStringLiteral("--settings"),
                          path(QStringLiteral("settings.wlis"))});
    const QByteArray original = bytesOf(corpusFile(kGoodSources.at(1)));
    writeFile(in(QStringLiteral("report.pdf")), original);
    ASSERT_TRUE(waitForSettled(1, 120000)) << stderrOf(watcher).toStdString();
    // The leftover is gone while the user's own file in the folder is untouched.
    EXPECT_FALSE(QFileInfo::exists(left));
    EXPECT_EQ(bytesOf(backups + QStringLiteral("/kept.pdf")), QByteArray("the user's own"));
    // In place, the backup holds the original bytes and the stamped file goes on to done.
    EXPECT_EQ(bytesOf(backups + QStringLiteral("/report.pdf")), original);
    EXPECT_TRUE(isStampedCopy(path("done/report.pdf"), 4));
    stopWatcher(watcher, false);
}

}  // namespace
}  // namespace vellora
