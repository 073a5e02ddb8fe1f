/*
 * Runs BatchRun from start to end on real PDF files in a temporary folder, and checks the results
 * by reading the written files back with external tools. Most tests go through test::runBatch and
 * then read each record's note and icon. Others build page plans, construct BatchRun directly, and
 * attach a RunObserver to watch status, start and finish callbacks, and to test stop, pause,
 * several jobs and running only chosen documents. Failures show as error codes in the notes: 101
 * for a file that fails to load, 102 for one that needs a password, 103 for a target that cannot
 * be written, and 104 for printing.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <unistd.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "documents/add_pdf_to_list.h"
#include "engine/batch_run.h"
#include "engine/page_plan.h"
#include "engine/run_texts.h"
#include "engine_test_documents.h"
#include "support/cups_test_scheduler.h"
#include "support/pdf_render_check.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

// A file's bytes without its identifier, which differs between any two files written apart.
QByteArray bytesWithoutId(const QString& path) {
    // Matches "/ID" followed by a bracketed array. It is compiled once, and every match is
    // replaced by an empty array, so two writes of the same content compare equal.
    static const QRegularExpression id(QStringLiteral("/ID\\s*\\[[^\\]]*\\]"));
    // Latin-1 maps each byte to one character and back, so binary bytes survive the round trip
    // through QString.
    return QString::fromLatin1(test::fileBytes(path))
        .replace(id, QStringLiteral("/ID []"))
        .toLatin1();
}

class BatchRunTest : public ::testing::Test {
  protected:
    QString blank(const QString& name, int pages) const {
        test::writeBlankPdf(dir.filePath(name), pages);
        return dir.filePath(name);
    }
    // The copy is made owner-writable so the run can write back into it.
    QString corpusCopy(const QString& name) const {
        const QString target = dir.filePath(name);
        QFile::copy(test::corpusFile(name), target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    QTemporaryDir dir;
    // One text watermark that most tests stamp; its text "STAMP" is what the checks look for in
    // the output.
    CWatermarkList text{test::textWatermark(QStringLiteral("STAMP"), 3)};
};

TEST_F(BatchRunTest, OutcomeCodesAndTheRunGoesOn) {
    const QString good = blank(QStringLiteral("good.pdf"), 2);
    const QString damaged = corpusCopy(QStringLiteral("qpdf-issue-99.pdf"));
    const QString locked =
        corpusCopy(QStringLiteral("qpdf-enc-rc4-128-user-view-owner-master.pdf"));
    const QString good2 = blank(QStringLiteral("good2.pdf"), 1);
    CPDFDocmentsList docs{test::documentRecord(good), test::documentRecord(damaged),
                          test::documentRecord(locked), test::documentRecord(good2)};
    // The locked file must be recorded as not open; otherwise this test would not reach the
    // password failure (102).
    ASSERT_EQ(docs[2].FileIsLock, 0);
    const QByteArray lockedBefore = test::fileBytes(locked);
    // Two failing documents lie between the two good ones, and both good ones must still succeed,
    // so a failure does not end the run.
    const RunResults r = test::runBatch(docs, text);
    EXPECT_EQ(r.succeeded, 2);
    EXPECT_EQ(r.failed, 2);
    EXPECT_FALSE(r.cancelled);
    EXPECT_EQ(docs[0].FileNote, runtext::kSucceeded);
    EXPECT_EQ(docs[0].IconIndex, kIconProcessed);
    EXPECT_EQ(docs[1].FileNote, QStringLiteral("Failed to add watermark! Error code: 101"));
    EXPECT_EQ(docs[1].IconIndex, kIconFailed);
    EXPECT_EQ(docs[2].FileNote, QStringLiteral("Failed to add watermark! Error code: 102"));
    EXPECT_EQ(docs[3].FileNote, runtext::kSucceeded);
    // A document that fails to load is never written: its bytes are unchanged.
    EXPECT_EQ(test::fileBytes(locked), lockedBefore);
    EXPECT_TRUE(test::pdfText(good).contains(QStringLiteral("STAMP")));
}

TEST_F(BatchRunTest, UnwritableTargetGives103AndPrintRangeBeyondTheDocument104) {
    const QString pdf = blank(QStringLiteral("a.pdf"), 2);
    const QByteArray before = test::fileBytes(pdf);
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    RunParameters saveAs = test::noBackup();
    saveAs.mode = RunMode::SaveAs;
    QString folder = dir.filePath(QStringLiteral("missing/deeper"));
    if (geteuid() != 0) {  // root writes anywhere; a missing folder stops it too
        folder = dir.filePath(QStringLiteral("readonly"));
        QDir().mkpath(folder);
        // Read and execute only: the folder can be entered and listed, but no file can be created
        // in it.
        QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner);
    }
    saveAs.saveAsPath = folder + QStringLiteral("/out.pdf");
    EXPECT_EQ(test::runBatch(docs, text, saveAs).failed, 1);
    EXPECT_EQ(docs[0].FileNote, QStringLiteral("Failed to add watermark! Error code: 103"));
    // A target that fails to write leaves no partial output file behind.
    EXPECT_FALSE(QFile::exists(saveAs.saveAsPath));

    RunParameters print = test::noBackup();
    print.mode = RunMode::Print;
    // Pages 5 to 6 of a two-page document lie beyond its end, so printing fails with 104.
    print.firstPage = 5;
    print.lastPage = 6;
    EXPECT_EQ(test::runBatch(docs, text, print).failed, 1);
    EXPECT_EQ(docs[0].FileNote, QStringLiteral("Failed to print PDF document! Error code: 104"));
    EXPECT_EQ(test::fileBytes(pdf), before);  // print mode never saves
}

TEST_F(BatchRunTest, BackupBesideOrInAFolderHoldsTheOriginal) {
    const QString pdf = blank(QStringLiteral("report.pdf"), 1);
    const QByteArray original = test::fileBytes(pdf);
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    RunParameters p;
    // With this setting on, the original is kept beside the source as name.BAK.pdf before the
    // source is stamped.
    p.settings.SetGlblBkFile = 1;
    ASSERT_EQ(test::runBatch(docs, text, p).succeeded, 1);
    EXPECT_EQ(test::fileBytes(dir.filePath(QStringLiteral("report.BAK.pdf"))), original);
    EXPECT_NE(test::fileBytes(pdf), original);

    const QString folder = dir.filePath(QStringLiteral("backups"));
    QDir().mkpath(folder);
    const QByteArray stampedOnce = test::fileBytes(pdf);
    // The backup goes into the given folder under the source's own name. The source had already
    // been stamped once, so the backup holds those bytes and not the original file.
    p.settings.SetGlBkRadio = 1;
    p.settings.SetGlPagePath = folder;
    ASSERT_EQ(test::runBatch(docs, text, p).succeeded, 1);
    EXPECT_EQ(test::fileBytes(folder + QStringLiteral("/report.pdf")), stampedOnce);
}

TEST_F(BatchRunTest, StopLeavesTheCurrentDocumentUntouchedAndStartsNoOther) {
    const QString first = blank(QStringLiteral("first.pdf"), 3);
    const QString second = blank(QStringLiteral("second.pdf"), 3);
    const QByteArray before = test::fileBytes(first);
    CPDFDocmentsList docs{test::documentRecord(first), test::documentRecord(second)};
    RunParameters p = test::noBackup();
    // Each test that builds BatchRun itself first builds the page plans on the records.
    buildPagePlans(docs, p.settings, text);
    BatchRun run(docs, text, p);
    QList<int> finished;
    RunObserver observer;
    observer.status = [&](int, const QString& status) {
        // Stop is asked for while the first document is at its second page, that is, in the middle
        // of a document.
        if (status.contains(QStringLiteral("on page : 2"))) run.control().requestStop();
    };
    observer.documentFinished = [&](int index, const DocumentResult& r) {
        finished.append(index);
        EXPECT_EQ(r.outcome, DocumentOutcome::Stopped);
    };
    run.setObserver(observer);
    const RunResults r = run.run();
    EXPECT_TRUE(r.cancelled);
    // A document stopped midway counts as neither succeeded nor failed. Its file and note stay
    // untouched, and the second document never starts.
    EXPECT_EQ(r.succeeded + r.failed, 0);
    EXPECT_EQ(finished, QList<int>{0});
    EXPECT_EQ(test::fileBytes(first), before);
    EXPECT_TRUE(docs[0].FileNote.isEmpty());
    EXPECT_FALSE(test::pdfText(second).contains(QStringLiteral("STAMP")));
}

TEST_F(BatchRunTest, PauseHoldsTheWorkerUntilResumed) {
    CPDFDocmentsList docs{test::documentRecord(blank(QStringLiteral("p1.pdf"), 1)),
                          test::documentRecord(blank(QStringLiteral("p2.pdf"), 1))};
    RunParameters p = test::noBackup();
    buildPagePlans(docs, p.settings, text);
    BatchRun run(docs, text, p);
    std::mutex m;
    std::condition_variable cv;
    bool pausedAtSecond = false;
    int finished = 0;
    RunObserver observer;
    // Pauses from the worker's own callback when the second document starts. The flag is set under
    // the mutex, so the waiting thread sees it together with the finished count.
    observer.documentStarted = [&](int index) {
        if (index != 1) return;
        run.control().pause();
        std::lock_guard lock(m);
        pausedAtSecond = true;
        cv.notify_all();
    };
    observer.documentFinished = [&](int, const DocumentResult&) {
        std::lock_guard lock(m);
        ++finished;
        cv.notify_all();
    };
    run.setObserver(observer);
    RunResults results;
    // The run is on its own thread, so this thread can watch the pause and then resume it.
    std::thread worker([&] { results = run.run(); });
    {
        std::unique_lock lock(m);
        cv.wait(lock, [&] { return pausedAtSecond && finished == 1; });
        // Paused: the second document does not finish while we wait.
        EXPECT_FALSE(
            cv.wait_for(lock, std::chrono::milliseconds(300), [&] { return finished == 2; }));
    }
    EXPECT_TRUE(run.control().isPaused());
    // Without resume, join would wait forever on the paused worker.
    run.control().resume();
    worker.join();
    EXPECT_EQ(results.succeeded, 2);
    EXPECT_FALSE(results.cancelled);
}

// Uses the owner password so qpdf prints the file's full encryption settings; comparing them
// before and after the run shows the protection was kept.
QString encryptionOf(const QString& pdf, const QString& password) {
    return test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--show-encryption"),
                                                  QStringLiteral("--password=") + password, pdf})
        .output;
}

TEST_F(BatchRunTest, ProtectedDocumentsKeepTheirProtectionExactly) {
    struct Case {
        QString name, user, owner;
    } const cases[] = {
        {QStringLiteral("pysample-libreoffice-writer-password.pdf"), QStringLiteral("openpassword"),
         QStringLiteral("permissionpassword")},
        {QStringLiteral("qpdf-enc-aes256-user-view-owner-master.pdf"), QStringLiteral("view"),
         QStringLiteral("master")},
        {QStringLiteral("qpdf-encrypted-with-images.pdf"), QString(), QString()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.toStdString());
        const QString pdf = corpusCopy(c.name);
        const QString before = encryptionOf(pdf, c.owner);
        CPDFDocmentsList docs{test::documentRecord(pdf, c.user)};
        ASSERT_EQ(docs[0].FileIsLock, 1);
        ASSERT_EQ(test::runBatch(docs, text).succeeded, 1) << docs[0].FileNote.toStdString();
        // The same encryption settings before and after: the stamped file is saved with the
        // source's encryption.
        EXPECT_EQ(encryptionOf(pdf, c.owner), before);
        EXPECT_TRUE(test::pdfText(pdf, 0, 0, c.user).contains(QStringLiteral("STAMP")));
        if (!c.user.isEmpty()) {
            // A page count of -1 means the stamped file still does not open without its user
            // password.
            EXPECT_EQ(test::pdfPageCount(pdf), -1);  // does not open without its password
            EXPECT_GT(test::pdfPageCount(pdf, c.user), 0);
        }
        EXPECT_TRUE(test::qpdfCheck(pdf, c.user).ok());
    }
}

TEST_F(BatchRunTest, SeveralJobsGiveTheResultsOfOneInListOrder) {
    CPDFDocmentsList one;
    CPDFDocmentsList two;
    for (int i = 0; i < 5; ++i) {
        one.append(test::documentRecord(blank(QStringLiteral("one%1.pdf").arg(i), i + 1)));
        two.append(test::documentRecord(blank(QStringLiteral("two%1.pdf").arg(i), i + 1)));
    }
    // A document that does not load sits in the middle of both lists, so a failure between
    // successes must still be reported in list order when two workers run.
    one.insert(2, test::documentRecord(corpusCopy(QStringLiteral("qpdf-issue-99.pdf"))));
    two.insert(2, one[2]);
    // "%PageNumber%" is replaced per page, so page 1 carries "N1", and the bytes show which page a
    // stamp landed on.
    CWatermarkList numbered{test::textWatermark(QStringLiteral("N%PageNumber%"), 0)};
    RunParameters p = test::noBackup();
    ASSERT_EQ(test::runBatch(one, numbered, p).succeeded, 5);
    p.jobs = 2;
    buildPagePlans(two, p.settings, numbered);
    BatchRun run(two, numbered, p);
    QList<int> order;
    RunObserver observer;
    observer.documentFinished = [&](int index, DocumentResult result) {
        order.append(index);
        // Runs without test::runBatch do not fill the records, so the outcome is applied here to
        // compare notes with the single-job run.
        applyRunOutcome(two[index], result);
    };
    run.setObserver(observer);
    EXPECT_EQ(run.run().succeeded, 5);
    EXPECT_EQ(order, (QList<int>{0, 1, 2, 3, 4, 5}));
    for (int i = 0; i < one.size(); ++i) {
        EXPECT_EQ(one[i].FileNote, two[i].FileNote);
        // The document that does not load has no output to compare.
        if (i == 2) continue;
        // The same bytes, whichever worker (and library) stamped the document after which others.
        const QByteArray written = bytesWithoutId(two[i].FilePath);
        EXPECT_TRUE(written.contains("N1"));
        EXPECT_EQ(bytesWithoutId(one[i].FilePath), written) << i;
    }
}

// One shard of a run: only the chosen documents are stamped and reported, under the names the
// whole run gives them (two "r.pdf" saved into one folder are numbered whichever shard saves
// them), and each result tells its pages and the backup made.
TEST_F(BatchRunTest, OnlyTheChosenDocumentsAreStampedUnderTheNamesOfTheWholeRun) {
    QDir().mkpath(dir.filePath(QStringLiteral("x")));
    QDir().mkpath(dir.filePath(QStringLiteral("y")));
    QDir().mkpath(dir.filePath(QStringLiteral("out")));
    CPDFDocmentsList docs{test::documentRecord(blank(QStringLiteral("x/r.pdf"), 2)),
                          test::documentRecord(blank(QStringLiteral("y/r.pdf"), 3)),
                          test::documentRecord(blank(QStringLiteral("c.pdf"), 1))};
    RunParameters p;
    p.settings.SetGlblBkFile = 1;
    p.mode = RunMode::SaveAs;
    p.saveAsFolder = dir.filePath(QStringLiteral("out"));
    buildPagePlans(docs, p.settings, text);
    const BatchRun whole(docs, text, p);
    BatchRun part(docs, text, p);
    // Only the second document is worked on. The others keep the output and backup names the whole
    // run would give them.
    part.workOnlyOn({false, true, false});
    for (int i = 0; i < docs.size(); ++i) {
        // Both r.pdf go to the same out folder. x/r.pdf takes "r.pdf" and y/r.pdf gets "r(1).pdf",
        // even though only y/r.pdf is written.
        EXPECT_EQ(part.targets()[i].outputPath, whole.targets()[i].outputPath);
        EXPECT_EQ(part.targets()[i].backupPath, whole.targets()[i].backupPath);
    }
    QList<int> reported;
    RunObserver observer;
    observer.documentFinished = [&](int index, DocumentResult) { reported.append(index); };
    part.setObserver(observer);
    EXPECT_EQ(part.run().succeeded, 1);
    EXPECT_EQ(reported, QList<int>{1});
    const DocumentResult& r = part.results()[1];
    EXPECT_EQ(r.outputPath, dir.filePath(QStringLiteral("out/r(1).pdf")));
    EXPECT_TRUE(test::pdfText(r.outputPath).contains(QStringLiteral("STAMP")));
    EXPECT_EQ(r.pages, 3);
    // The backup stays beside the source, because SetGlblBkFile alone sets no backup folder.
    EXPECT_EQ(r.backupPath, dir.filePath(QStringLiteral("y/r.BAK.pdf")));
    EXPECT_TRUE(QFileInfo::exists(r.backupPath));
    // Documents outside the chosen set are left with the Stopped outcome and get no output and no
    // backup.
    EXPECT_EQ(part.results()[0].outcome, DocumentOutcome::Stopped);
    EXPECT_EQ(QDir(dir.filePath(QStringLiteral("out"))).entryList(QDir::Files),
              QStringList{QStringLiteral("r(1).pdf")});
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("x/r.BAK.pdf"))));
}

// The list's page count comes from what the file declares; when loading finds another, the plan
// follows the loaded pages, so "last page" and odd pages are the document's own.
TEST_F(BatchRunTest, APageCountThatDiffersFromTheLoadedDocumentIsCorrected) {
    RunParameters p = test::noBackup();
    // The page list "1,-1" names the first and the last page; -1 counts from the end.
    p.settings.SetGlRangeNORadio = 1;
    p.settings.SetGlPageNO = QStringLiteral("1,-1");
    const struct {
        int recorded;
        int real;
    } cases[] = {{2, 5}, {7, 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.recorded);
        const QString path = blank(QStringLiteral("count%1.pdf").arg(c.recorded), c.real);
        CPDFDocmentsList docs{test::documentRecord(path)};
        docs[0].FilePageCount = c.recorded;
        buildPagePlans(docs, p.settings, text);
        BatchRun run(docs, text, p);
        ASSERT_EQ(run.run().succeeded, 1);
        EXPECT_EQ(test::pdfPageCount(path), c.real);
        EXPECT_TRUE(test::pdfText(path, 1, 1).contains(QStringLiteral("STAMP")));
        EXPECT_TRUE(test::pdfText(path, c.real, c.real).contains(QStringLiteral("STAMP")));
        // For 5 real pages this checks that pages 2 to 4 are unstamped; for 3, only page 2.
        EXPECT_FALSE(test::pdfText(path, 2, c.real - 1).contains(QStringLiteral("STAMP")));
    }
}

// Records made from the names alone learn each document's pages and protection when a worker
// loads it. Only such records fail a protected file as one that needs a password ("102"): a record
// that was looked at and claims to open without one fails to load ("101").
TEST_F(BatchRunTest, RecordsFromNamesAloneLearnPagesAndProtectionWhenLoaded) {
    const QString damaged = corpusCopy(QStringLiteral("qpdf-issue-99.pdf"));
    const QString locked =
        corpusCopy(QStringLiteral("qpdf-enc-rc4-128-user-view-owner-master.pdf"));
    const QByteArray lockedBefore = test::fileBytes(locked);
    RunParameters p = test::noBackup();
    p.settings.SetGlRangeNORadio = 1;
    p.settings.SetGlPageNO = QStringLiteral("-1");
    p.jobs = 2;
    // The same files are run once as records made from names alone and once as records said to be
    // looked at, so only the flag differs between the two passes.
    for (const bool namesOnly : {true, false}) {
        SCOPED_TRACE(namesOnly);
        const QString three = blank(QStringLiteral("three%1.pdf").arg(namesOnly), 3);
        CPDFDocmentsList docs;
        for (const QString& path : {three, damaged, locked}) docs.append(*unreadPdfRecord(path));
        p.recordsFromNamesOnly = namesOnly;
        const RunResults r = test::runBatch(docs, text, p);
        EXPECT_EQ(r.succeeded, 1);
        EXPECT_EQ(r.failed, 2);
        EXPECT_EQ(docs[0].FileNote, runtext::kSucceeded);
        EXPECT_EQ(docs[1].FileNote, QStringLiteral("Failed to add watermark! Error code: 101"));
        // The locked file gets 102 only when the record came from its name alone. A record said to
        // be looked at that claims to open without a password fails with 101.
        EXPECT_EQ(docs[2].FileNote,
                  namesOnly ? QStringLiteral("Failed to add watermark! Error code: 102")
                            : QStringLiteral("Failed to add watermark! Error code: 101"));
        EXPECT_EQ(test::fileBytes(locked), lockedBefore);
        // The plan follows the loaded count: "-1" is page 3.
        EXPECT_TRUE(test::pdfText(three, 3, 3).contains(QStringLiteral("STAMP")));
        EXPECT_FALSE(test::pdfText(three, 1, 2).contains(QStringLiteral("STAMP")));
    }
}

TEST_F(BatchRunTest, PrintJobsPerCopyAndPerPageWithoutCollate) {
    // Starts a private CUPS scheduler with a raw queue named "office", so print jobs can be
    // counted and their spooled files read back.
    test::CupsTestScheduler cups;
    ASSERT_TRUE(cups.isRunning()) << cups.errorText().toStdString();
    ASSERT_TRUE(cups.addRawQueue(QStringLiteral("office")));
    const QString pdf = blank(QStringLiteral("print.pdf"), 6);
    const QByteArray before = test::fileBytes(pdf);
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    RunParameters p = test::noBackup();
    p.mode = RunMode::Print;
    p.printer = QStringLiteral("office");
    // Pages 3 to 5 in 2 copies, not collated: one job per page per copy, so 3 × 2 = 6 jobs of one
    // page each.
    p.firstPage = 3;
    p.lastPage = 5;
    p.copies = 2;
    p.collate = false;
    ASSERT_EQ(test::runBatch(docs, text, p).succeeded, 1) << docs[0].FileNote.toStdString();
    ASSERT_TRUE(cups.waitForJobs(6));
    const QList<test::CupsTestJob> jobs = cups.jobs();
    ASSERT_EQ(jobs.size(), 6);
    for (const test::CupsTestJob& job : jobs) {
        EXPECT_EQ(job.name, QStringLiteral("PDF-Printing"));
        const QString spooled = cups.spooledDocument(job.id);
        EXPECT_EQ(test::pdfPageCount(spooled), 1);
        EXPECT_TRUE(test::pdfText(spooled).contains(QStringLiteral("STAMP")));
    }
    // Print mode leaves the source file's bytes unchanged.
    EXPECT_EQ(test::fileBytes(pdf), before);

    // Collated, all pages, saved too: one job per copy with every page.
    p.mode = RunMode::SaveAndPrint;
    // -1 for both ends means every page. Collated, each copy is one job holding all 6 pages, so
    // jobs 7 and 8 bring the total to 8.
    p.firstPage = p.lastPage = -1;
    p.collate = true;
    ASSERT_EQ(test::runBatch(docs, text, p).succeeded, 1);
    ASSERT_TRUE(cups.waitForJobs(8));
    const QList<test::CupsTestJob> all = cups.jobs();
    EXPECT_EQ(test::pdfPageCount(cups.spooledDocument(all.at(6).id)), 6);
    EXPECT_EQ(test::pdfPageCount(cups.spooledDocument(all.at(7).id)), 6);
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("STAMP")));

    // A queue that refuses jobs fails the document with 104.
    ASSERT_TRUE(cups.rejectJobs(QStringLiteral("office")));
    p.mode = RunMode::Print;
    EXPECT_EQ(test::runBatch(docs, text, p).failed, 1);
    EXPECT_EQ(docs[0].FileNote, QStringLiteral("Failed to print PDF document! Error code: 104"));
}

// Counts the top-level entries of the outlines list in qpdf's JSON output. The password argument
// is left out when it is empty.
int outlineCount(const QString& pdf, const QString& password) {
    QStringList args{QStringLiteral("--json=2"), QStringLiteral("--json-key=outlines")};
    if (!password.isEmpty()) args << QStringLiteral("--password=") + password;
    args << pdf;
    const test::ToolResult r = test::runTool(QStringLiteral("qpdf"), args);
    // When qpdf prints no valid JSON, the parsed document is empty and the count comes out as 0.
    return QJsonDocument::fromJson(r.output.toUtf8()).object().value("outlines").toArray().size();
}

// Stamps text, date-time, image, PDF-page and shape watermarks together on every corpus PDF that
// loads. Each result must pass qpdf's check and keep its page count, form fields and outlines.
TEST_F(BatchRunTest, EveryCorpusDocumentTakesAllFiveKinds) {
    const QString png = dir.filePath(QStringLiteral("logo.png"));
    test::writeColourPng(png, Qt::red, 30, 20);
    const QString stamp = dir.filePath(QStringLiteral("stamp.pdf"));
    test::writeColourPagesPdf(stamp, {Qt::green, Qt::blue});
    CWatermarkData dateTime;
    dateTime.SetType(1);
    dateTime.WMOnCheck = 1;
    dateTime.pDateTime()->Font = QStringLiteral("Courier");
    dateTime.pDateTime()->PageBorder = 1;
    // Takes pages 1 and 2 of the two-colour stamp file as the PDF-page watermark.
    CWatermarkData pdfPage = test::pdfPageWatermark(stamp, {1, 2});
    pdfPage.pPDF()->EffOpacity = 30;
    pdfPage.pPDF()->AsBK = 1;
    CWatermarkData shape = test::shapeWatermark(0, 200, 100, 6);
    shape.pShape()->Rotation = 30;
    CWatermarkData image = test::imageWatermark(png, 60, 40, 8);
    image.pImage()->Rotation = 45;
    CWatermarkData textMark = test::textWatermark(QStringLiteral("%Title% p%PageNumber%"), 3);
    textMark.pText()->Shadow = 1;
    textMark.pText()->AppLink = 1;
    textMark.pText()->LinkWeb = QStringLiteral("https://example.org");
    const CWatermarkList all{textMark, dateTime, image, pdfPage, shape};

    // Passwords for the corpus files that need one; every other file opens with the empty
    // password.
    const QString passwords[][2] = {
        {QStringLiteral("pysample-libreoffice-writer-password.pdf"),
         QStringLiteral("openpassword")},
        {QStringLiteral("qpdf-enc-rc4-128-user-view-owner-master.pdf"), QStringLiteral("view")},
        {QStringLiteral("qpdf-enc-aes256-user-view-owner-master.pdf"), QStringLiteral("view")},
    };
    // An empty name gives the corpus folder itself.
    const QDir corpus(test::corpusFile(QString()));
    const QStringList names = corpus.entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    // At least ten files, so the loop cannot pass by finding nothing.
    ASSERT_GE(names.size(), 10);
    for (const QString& name : names) {
        if (name == QLatin1String("qpdf-issue-99.pdf")) continue;  // does not open: 101 above
        SCOPED_TRACE(name.toStdString());
        QString password;
        for (const auto& entry : passwords) {
            if (entry[0] == name) password = entry[1];
        }
        const QString source = corpus.filePath(name);
        CPDFDocmentsList docs{test::documentRecord(source, password)};
        RunParameters p = test::noBackup();
        p.mode = RunMode::SaveAs;
        p.saveAsPath = dir.filePath(QStringLiteral("out-") + name);
        ASSERT_EQ(test::runBatch(docs, all, p).succeeded, 1) << docs[0].FileNote.toStdString();
        const QString out = p.saveAsPath;
        EXPECT_TRUE(test::qpdfCheck(out, password).ok())
            << test::qpdfCheck(out, password).output.toStdString();
        EXPECT_EQ(test::pdfPageCount(out, password), test::pdfPageCount(source, password));
        // Exactly one new annotation per page of the source is expected; any other count would
        // mean stray or missing annotations.
        EXPECT_EQ(
            test::annotationCount(out, 0, password),
            test::annotationCount(source, 0, password) + test::pdfPageCount(source, password));
        EXPECT_EQ(test::formFieldCount(out, password), test::formFieldCount(source, password));
        EXPECT_EQ(outlineCount(out, password), outlineCount(source, password));
        // Rendering page 1 of the output must give an image, so the written file can be drawn and
        // not only parsed.
        EXPECT_FALSE(test::renderPage(out, 1, 20, password).isNull());
    }
}

}  // namespace
}  // namespace vellora
