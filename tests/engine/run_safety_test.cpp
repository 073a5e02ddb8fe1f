#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <thread>

#include "engine/batch_run.h"
#include "engine/page_plan.h"
#include "engine/run_texts.h"
#include "engine_test_documents.h"
#include "model/watermark_list_store.h"
#include "support/aes_without_key_length.h"
#include "support/pdf_render_check.h"
#include "support/test_paths.h"

// What a run must never do to a user's files, and what it must tell: failed backups, names that
// collide, scales that would blank pages, watermarks left out, results handed to the owner.
namespace vellora {
namespace {

class RunSafety : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return dir.filePath(name); }
    QString blank(const QString& name, int pages) const {
        QDir().mkpath(QFileInfo(path(name)).absolutePath());
        test::writeBlankPdf(path(name), pages);
        return path(name);
    }
    QTemporaryDir dir;
    CWatermarkList text{test::textWatermark(QStringLiteral("STAMP"), 3)};
};

// When the backup cannot be made, a document that would be overwritten stays as it was and
// fails; the run goes on. Where the original is not changed anyway, the run only warns.
TEST_F(RunSafety, AFailedBackupLeavesTheOriginalUnchanged) {
    blank(QStringLiteral("a-file"), 1);
    struct Case {
        const char* what;
        QString backupFolder;  // empty: beside the source
        RunMode mode;
        DocumentOutcome outcome;
    } const cases[] = {
        {"missing backup folder", "/nonexistent/backups", RunMode::Save,
         DocumentOutcome::BackupFailed},
        {"no backup folder chosen", " ", RunMode::SaveAndPrint, DocumentOutcome::BackupFailed},
        {"a file stands where the backup folder should be", path(QStringLiteral("a-file")),
         RunMode::Save, DocumentOutcome::BackupFailed},
        {"save as keeps the original anyway", "/nonexistent/backups", RunMode::SaveAs,
         DocumentOutcome::Succeeded},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString name = QStringLiteral("case%1/x.pdf").arg(n++);
        const QString pdf = blank(name, 1);
        const QString next = blank(QStringLiteral("case%1/y.pdf").arg(n), 1);
        const QByteArray before = test::fileBytes(pdf);
        CPDFDocmentsList docs{test::documentRecord(pdf), test::documentRecord(next)};
        RunParameters p;
        p.mode = c.mode;
        p.saveAsFolder = dir.filePath(QStringLiteral("out%1").arg(n));
        QDir().mkpath(p.saveAsFolder);
        if (!c.backupFolder.isEmpty()) {
            p.settings.SetGlBkRadio = 1;
            p.settings.SetGlPagePath = c.backupFolder;
        }
        std::vector<DocumentResult> results;
        test::runBatch(docs, text, p, &results);
        EXPECT_EQ(results[0].outcome, c.outcome);
        EXPECT_EQ(test::fileBytes(pdf), before);
        if (c.outcome == DocumentOutcome::BackupFailed) {
            EXPECT_EQ(docs[0].FileNote, runtext::kBackupFailed);
            EXPECT_EQ(docs[0].IconIndex, kIconFailed);
            EXPECT_TRUE(results[0].detail.contains(QStringLiteral("backup")))
                << results[0].detail.toStdString();
        } else {
            ASSERT_EQ(results[0].warnings.size(), 1);
            EXPECT_TRUE(results[0].warnings[0].contains(QStringLiteral("backup")));
        }
        // The next document is still worked on.
        EXPECT_NE(results[1].outcome, DocumentOutcome::Stopped);
    }
}

// Two documents of one name back up into one folder: every original survives in a backup of its
// own.
TEST_F(RunSafety, EveryDocumentKeepsABackupOfItsOwn) {
    const QString one = blank(QStringLiteral("x1/r.pdf"), 1);
    const QString two = blank(QStringLiteral("x2/r.pdf"), 2);
    const QByteArray oneBefore = test::fileBytes(one), twoBefore = test::fileBytes(two);
    const QString folder = path(QStringLiteral("bk"));
    QDir().mkpath(folder);
    RunParameters p;
    p.jobs = 2;
    p.settings.SetGlBkRadio = 1;
    p.settings.SetGlPagePath = folder;
    CPDFDocmentsList docs{test::documentRecord(one), test::documentRecord(two)};
    ASSERT_EQ(test::runBatch(docs, text, p).succeeded, 2);
    EXPECT_EQ(test::fileBytes(folder + QStringLiteral("/r.pdf")), oneBefore);
    EXPECT_EQ(test::fileBytes(folder + QStringLiteral("/r(1).pdf")), twoBefore);
}

// Listed again, by the same path or a link, a file is stamped and backed up once; the
// later entries say why they were left alone, whichever worker takes them.
TEST_F(RunSafety, AFileListedMoreThanOnceIsStampedOnce) {
    for (const int jobs : {1, 2}) {
        SCOPED_TRACE(jobs);
        const QString folderName = QStringLiteral("twice%1").arg(jobs);
        const QString twice = blank(folderName + QStringLiteral("/t.pdf"), 2);
        const QString link = path(folderName + QStringLiteral("/link.pdf"));
        ASSERT_TRUE(QFile::link(twice, link));
        const QByteArray original = test::fileBytes(twice);
        CPDFDocmentsList same{test::documentRecord(twice), test::documentRecord(link),
                              test::documentRecord(twice)};
        RunParameters both;
        both.jobs = jobs;
        std::vector<DocumentResult> results;
        const RunResults totals = test::runBatch(same, text, both, &results);
        EXPECT_EQ(totals.succeeded, 1);
        EXPECT_EQ(totals.failed, 0);
        EXPECT_EQ(totals.duplicates, 2);
        EXPECT_EQ(results[1].outcome, DocumentOutcome::Duplicate);
        EXPECT_EQ(same[2].FileNote, runtext::duplicateNote(1));
        EXPECT_TRUE(same[2].FileNote.contains(QStringLiteral("same file")));
        EXPECT_EQ(same[2].IconIndex, kIconDocument);
        EXPECT_EQ(test::pdfText(twice).count(QStringLiteral("STAMP")), 2);  // once per page
        EXPECT_EQ(test::fileBytes(path(folderName + QStringLiteral("/t.BAK.pdf"))), original);
        EXPECT_EQ(QDir(path(folderName)).entryList(QDir::Files | QDir::Hidden).size(), 3);
    }
}

// Run again over the same files (after a kill, or by mistake), a backup already there is the
// only copy of the original: the new one takes the next free name.
TEST_F(RunSafety, ABackupLeftByAnEarlierRunIsNeverReplaced) {
    const QString pdf = blank(QStringLiteral("again/r.pdf"), 1);
    const QByteArray original = test::fileBytes(pdf);
    RunParameters p;
    p.settings.SetGlblBkFile = 1;
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    ASSERT_EQ(test::runBatch(docs, text, p).succeeded, 1);
    const QByteArray stampedOnce = test::fileBytes(pdf);
    ASSERT_EQ(test::runBatch(docs, text, p).succeeded, 1);
    EXPECT_EQ(test::fileBytes(path(QStringLiteral("again/r.BAK.pdf"))), original);
    EXPECT_EQ(test::fileBytes(path(QStringLiteral("again/r.BAK(1).pdf"))), stampedOnce);
}

// A private document stays private in every file the run makes of it.
TEST_F(RunSafety, BackupsAndOutputsKeepTheOriginalsPermissions) {
    const QString pdf = blank(QStringLiteral("private/p.pdf"), 1);
    const auto privateOnly = QFile::ReadOwner | QFile::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(pdf, privateOnly));
    // Owner, group and others.
    const auto bits = [](const QString& file) { return QFile::permissions(file) & 0xF0FF; };
    RunParameters asFolder;
    asFolder.mode = RunMode::SaveAs;
    asFolder.saveAsFolder = path(QStringLiteral("private/out"));
    QDir().mkpath(asFolder.saveAsFolder);
    RunParameters inPlace;
    for (RunParameters* p : {&asFolder, &inPlace}) {
        p->settings.SetGlblBkFile = 1;
        CPDFDocmentsList docs{test::documentRecord(pdf)};
        ASSERT_EQ(test::runBatch(docs, text, *p).succeeded, 1);
    }
    for (const char* name : {"p.pdf", "out/p.pdf", "p.BAK.pdf", "p.BAK(1).pdf"}) {
        EXPECT_EQ(bits(path(QStringLiteral("private/") + QString::fromUtf8(name))), privateOnly)
            << name;
    }
}

// A backup is made only for a document that opened and is about to be replaced.
TEST_F(RunSafety, ADocumentLeftAsItWasGetsNoBackup) {
    const QString folder = path(QStringLiteral("unchanged"));
    QDir().mkpath(folder);
    const QString locked = folder + QStringLiteral("/locked.pdf");
    QFile::copy(test::corpusFile(QStringLiteral("qpdf-enc-rc4-128-user-view-owner-master.pdf")),
                locked);
    const QString damaged = folder + QStringLiteral("/damaged.pdf");
    QFile::copy(test::corpusFile(QStringLiteral("qpdf-issue-99.pdf")), damaged);
    const QString unwritable = blank(QStringLiteral("unchanged/sub/u.pdf"), 1);
    CPDFDocmentsList docs{test::documentRecord(locked), test::documentRecord(damaged)};
    ASSERT_EQ(docs[0].FileIsLock, 0);
    RunParameters p;
    p.settings.SetGlblBkFile = 1;
    std::vector<DocumentResult> results;
    EXPECT_EQ(test::runBatch(docs, text, p, &results).failed, 2);
    EXPECT_EQ(results[0].outcome, DocumentOutcome::NeedsPassword);
    EXPECT_EQ(results[1].outcome, DocumentOutcome::LoadFailed);
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden).size(), 2);

    // Saved as a file that cannot be written: the original stays, without a copy.
    RunParameters asFile = p;
    asFile.mode = RunMode::SaveAs;
    asFile.saveAsPath = path(QStringLiteral("no-such-folder/m.pdf"));
    CPDFDocmentsList one{test::documentRecord(unwritable)};
    EXPECT_EQ(test::runBatch(one, text, asFile, &results).failed, 1);
    EXPECT_EQ(results[0].outcome, DocumentOutcome::SaveFailed);
    EXPECT_EQ(QDir(folder + QStringLiteral("/sub")).entryList(QDir::Files | QDir::Hidden).size(),
              1);
}

// What killed runs left in the folders a run writes to goes; newer files and other files stay.
TEST_F(RunSafety, TemporaryFilesOfKilledRunsAreRemoved) {
    const QString pdf = blank(QStringLiteral("left/doc.pdf"), 1);
    const QString backups = path(QStringLiteral("left/bk"));
    QDir().mkpath(backups);
    const QString stale = path(QStringLiteral("left/.doc.pdf.Xy12Zw.vellora-part"));
    const QString staleBackup = backups + QStringLiteral("/.doc.pdf.Ab34Cd.vellora-part");
    const QString working = path(QStringLiteral("left/.other.pdf.Ef56Gh.vellora-part"));
    const QString unrelated = path(QStringLiteral("left/.doc.pdf.Ij78Kl"));
    for (const QString& file : {stale, staleBackup, working, unrelated}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("part of a document");
        f.flush();
        if (file != working) {
            f.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                          QFileDevice::FileModificationTime);
        } else {
            f.setFileTime(QDateTime::currentDateTime().addSecs(3600),
                          QFileDevice::FileModificationTime);
        }
    }
    RunParameters p;
    p.settings.SetGlblBkFile = 1;
    p.settings.SetGlBkRadio = 1;
    p.settings.SetGlPagePath = backups;
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    // A shard of a larger run leaves them: its siblings may be writing them right now.
    RunParameters shard = p;
    shard.removeStaleTemporaryFiles = false;
    ASSERT_EQ(test::runBatch(docs, text, shard).succeeded, 1);
    EXPECT_TRUE(QFileInfo::exists(stale));
    EXPECT_TRUE(QFileInfo::exists(staleBackup));
    ASSERT_EQ(test::runBatch(docs, text, p).succeeded, 1);
    EXPECT_FALSE(QFileInfo::exists(stale));
    EXPECT_FALSE(QFileInfo::exists(staleBackup));
    EXPECT_TRUE(QFileInfo::exists(working));
    EXPECT_TRUE(QFileInfo::exists(unrelated));
}

// Documents whose saved file once did not open again (and was reported stamped) now save as
// files that open with their pages, through a whole run in place.
TEST_F(RunSafety, ASavedDocumentOpensAgainWithItsPages) {
    QStringList inputs;
    for (const char* name : {"saved-file-does-not-reopen.pdf", "saved-file-does-not-reopen-2.pdf",
                             "saved-file-does-not-reopen-3.pdf"}) {
        const QString copy = path(QStringLiteral("reopen/") + QString::fromUtf8(name));
        QDir().mkpath(path(QStringLiteral("reopen")));
        ASSERT_TRUE(QFile::copy(test::regressionFile(QString::fromUtf8(name)), copy));
        QFile::setPermissions(copy, QFile::ReadOwner | QFile::WriteOwner);
        inputs << copy;
    }
    const QString aes = path(QStringLiteral("reopen/aes.pdf"));
    ASSERT_TRUE(test::writeAesPdfWithoutKeyLength(
        test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")), aes, true));
    inputs << aes;
    CPDFDocmentsList docs;
    QList<int> pages;  // as the document list found them, walking the page tree
    for (const QString& input : inputs) {
        docs.append(test::documentRecord(input));
        pages.append(docs.last().FilePageCount);
    }
    std::vector<DocumentResult> results;
    const RunResults totals = test::runBatch(docs, text, test::noBackup(), &results);
    EXPECT_EQ(totals.succeeded, inputs.size());
    for (int i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE(inputs[i].toStdString());
        EXPECT_EQ(results[i].outcome, DocumentOutcome::Succeeded)
            << results[i].detail.toStdString();
        // Read by another program: nothing to rebuild, and the page count it declares.
        const test::ToolResult shown =
            test::runTool(QStringLiteral("qpdf"), {QStringLiteral("--show-npages"), inputs[i]});
        EXPECT_EQ(shown.output.trimmed().toInt(), pages[i]);
        EXPECT_FALSE(shown.errors.contains(QStringLiteral("reconstruct")))
            << shown.errors.toStdString();
    }
    // Decrypted with the key a reader derives from what the file states (the fuzz inputs' own
    // damage hides the text after it).
    EXPECT_TRUE(test::pdfText(aes).contains(QStringLiteral("STAMP")));
}

// "a.pdf" and "a.PDF" saved as one name: both outputs are written, neither replaces the other.
TEST_F(RunSafety, SaveAsNeverWritesOneOutputTwice) {
    const QString lower = blank(QStringLiteral("p/a.pdf"), 1);
    const QString upper = blank(QStringLiteral("q/a.PDF"), 3);
    CPDFDocmentsList docs{test::documentRecord(lower), test::documentRecord(upper)};
    RunParameters p = test::noBackup();
    p.mode = RunMode::SaveAs;
    p.saveAsPath = path(QStringLiteral("out/m.pdf"));
    p.jobs = 2;
    QDir().mkpath(path(QStringLiteral("out")));
    std::vector<DocumentResult> results;
    ASSERT_EQ(test::runBatch(docs, text, p, &results).succeeded, 2);
    EXPECT_EQ(results[0].outputPath, path(QStringLiteral("out/m(a).pdf")));
    EXPECT_EQ(results[1].outputPath, path(QStringLiteral("out/m(a)(1).pdf")));
    EXPECT_EQ(test::pdfPageCount(results[0].outputPath), 1);
    EXPECT_EQ(test::pdfPageCount(results[1].outputPath), 3);
}

// A scale that is not above 0 percent means no scaling: the pages keep their content.
TEST_F(RunSafety, AScaleNotAbove0LeavesThePagesAsTheyAre) {
    const double scales[] = {0.0, -25.0, std::nan("")};
    int n = 0;
    for (double scale : scales) {
        SCOPED_TRACE(scale);
        const QString pdf = path(QStringLiteral("scale%1.pdf").arg(n++));
        test::writeColourPagesPdf(pdf, {QColor(255, 0, 0)});
        CPDFDocmentsList docs{test::documentRecord(pdf)};
        RunParameters p = test::noBackup();
        p.settings.SetGlblPageSc = 1;
        p.settings.SetGlPageSc = scale;
        ASSERT_EQ(test::runBatch(docs, text, p).succeeded, 1);
        const test::RenderedPage page = test::renderPage(pdf, 1, 36);
        EXPECT_GT(page.coverage({0, 0, 600, 300}, QColor(255, 0, 0), 10), 0.99);
    }
}

// A picture or source PDF that cannot be read leaves its watermark out; the document is still
// stamped with the others and succeeds, and the result names what was left out and why.
TEST_F(RunSafety, AWatermarkLeftOutIsReported) {
    const QString truncatedPng = path(QStringLiteral("truncated.png"));
    test::writeColourPng(truncatedPng, Qt::red, 40, 40);
    QFile png(truncatedPng);
    ASSERT_TRUE(png.open(QIODevice::ReadWrite));
    png.resize(30);
    png.close();
    const QString locked = path(QStringLiteral("locked.pdf"));
    QFile::copy(test::corpusFile(QStringLiteral("qpdf-enc-rc4-128-user-view-owner-master.pdf")),
                locked);
    CWatermarkData missing = test::imageWatermark(path(QStringLiteral("none.png")), 50, 50, 0);
    missing.setName(QStringLiteral("Missing picture"));
    CWatermarkData truncated = test::imageWatermark(truncatedPng, 50, 50, 0);
    truncated.setName(QStringLiteral("Truncated picture"));
    CWatermarkData encrypted = test::pdfPageWatermark(locked, {1});
    encrypted.setName(QStringLiteral("Locked source"));
    CWatermarkData unused = test::imageWatermark(path(QStringLiteral("none.png")), 50, 50, 0);
    unused.setName(QStringLiteral("Not on these pages"));
    unused.pImage()->PageOnSel = 1;
    unused.pImage()->PageNum = QStringLiteral("9");
    CWatermarkData stamp = text[0];
    stamp.setName(QStringLiteral("Stamp"));
    const CWatermarkList marks{missing, truncated, stamp, encrypted, unused};

    const QString pdf = blank(QStringLiteral("doc.pdf"), 2);
    CPDFDocmentsList docs{test::documentRecord(pdf)};
    std::vector<DocumentResult> results;
    ASSERT_EQ(test::runBatch(docs, marks, test::noBackup(), &results).succeeded, 1);
    EXPECT_EQ(docs[0].FileNote, runtext::kSucceeded);
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("STAMP")));
    const QList<LeftOutWatermark>& leftOut = results[0].leftOut;
    ASSERT_EQ(leftOut.size(), 3);
    EXPECT_EQ(leftOut[0].index, 0);
    EXPECT_EQ(leftOut[0].name, QStringLiteral("Missing picture"));
    EXPECT_EQ(leftOut[1].name, QStringLiteral("Truncated picture"));
    EXPECT_EQ(leftOut[2].name, QStringLiteral("Locked source"));
    EXPECT_EQ(leftOut[2].index, 3);
    for (const LeftOutWatermark& w : leftOut)
        EXPECT_FALSE(w.reason.isEmpty()) << w.name.toStdString();
    EXPECT_TRUE(leftOut[2].reason.contains(QStringLiteral("password")))
        << leftOut[2].reason.toStdString();
}

// The run never writes into the caller's records: each result comes to the owner by value, in
// list order, and a callback may call back into the run.
TEST_F(RunSafety, ResultsGoToTheOwnerInListOrder) {
    CPDFDocmentsList docs;
    for (int i = 0; i < 6; ++i) {
        docs.append(test::documentRecord(blank(QStringLiteral("o%1.pdf").arg(i), 1 + i % 3)));
    }
    docs.insert(3, test::documentRecord(test::corpusFile(QStringLiteral("qpdf-issue-99.pdf"))));
    RunParameters p = test::noBackup();
    p.jobs = 3;
    buildPagePlans(docs, p.settings, text);
    for (CPDFDocmentsData& d : docs) d.FileNote = QStringLiteral("as the owner left it");
    const CPDFDocmentsList before = docs;

    BatchRun run(docs, text, p);
    QList<int> order;
    QList<DocumentOutcome> outcomes;
    std::thread::id owner = std::this_thread::get_id();
    bool onWorkers = true;
    RunObserver observer;
    observer.documentFinished = [&](int index, DocumentResult result) {
        order.append(index);
        outcomes.append(result.outcome);
        onWorkers = onWorkers && std::this_thread::get_id() != owner;
        // Calling back into the run from a callback.
        run.control().pause();
        EXPECT_TRUE(run.control().isPaused());
        run.control().resume();
        EXPECT_EQ(run.targets().size(), size_t(7));
        EXPECT_EQ(run.documents().at(index).FilePath, docs.at(index).FilePath);
    };
    run.setObserver(observer);
    const RunResults totals = run.run();
    EXPECT_EQ(totals.succeeded, 6);
    EXPECT_EQ(totals.failed, 1);
    EXPECT_EQ(order, (QList<int>{0, 1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(outcomes[3], DocumentOutcome::LoadFailed);
    EXPECT_TRUE(onWorkers);
    EXPECT_EQ(docs, before);  // nothing was written into the caller's records
}

// A list with numbers no control allows: as the window reads it (the controls' defaults) every
// watermark is drawn and the documents pass the check; read as it stands, past every check, the
// content writer still writes no "inf", "nan" or runaway number.
TEST_F(RunSafety, HostileNumbersNeverReachThePageAsBrokenOperators) {
    const QString picture = path("logo.png");
    test::writeColourPng(picture, Qt::red, 4, 4);
    const QString source = blank("source.pdf", 1);
    const QByteArray list =
        "[Main]\nFileCount=5\n"
        "[WatermarkList0]\nWMType=0\nWMOnCheck=1\nWMName=T\nTextWMText=HOSTILE\n"
        "TextWMFont=Helvetica\nTextWMCharSize=1000000\nTextWMRotation=-99999\n"
        "TextWMEffectOp=-50\nTextWMPTop=nan\nTextWMPLeft=inf\nTextWMPRight=-inf\n"
        "TextWMPBottom=1e300\nTextWMShadow=1\nTextWMSWDistance=1e308\nTextWMSWAngle=100000\n"
        "TextWMAppLink=1\nTextWMLinkWeb=http://example.com/\n"
        "[WatermarkList1]\nWMType=1\nWMOnCheck=1\nWMName=D\nDateTimeWMFont=Helvetica\nDateTimeWMPX="
        "inf\n"
        "DateTimeWMPY=-1e300\nDateTimeWMCharSize=-5\nDateTimeWMPageBorder=1\n"
        "[WatermarkList2]\nWMType=2\nWMOnCheck=1\nWMName=I\nImageWMImgPath=" +
        picture.toUtf8() +
        "\nImageWMPWidth=nan\nImageWMPHeight=1e30\nImageWMRotation=-1e9\n"
        "ImageWMEffOpacity=1000\n"
        "[WatermarkList3]\nWMType=3\nWMOnCheck=1\nWMName=P\nPDFWMPath=" +
        source.toUtf8() +
        "\nPDFWMarrRange0=1,\nPDFWMFit=0\nPDFWMPWidth=-inf\nPDFWMPHeight=1e200\n"
        "[WatermarkList4]\nWMType=4\nWMOnCheck=1\nWMName=S\nShapeWMType=1\nShapeWMFit=0\n"
        "ShapeWMPWidth=1e300\nShapeWMPHeight=-inf\nShapeWMLineWeight=100000\n"
        "ShapeWMArcRadius=nan\nShapeWMRotation=-720\nShapeWMAppLink=1\n"
        "ShapeWMLinkWeb=http://example.com/\n";
    QFile file(path("hostile.wlis"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(list);
    file.close();

    for (const bool settle : {true, false}) {
        SCOPED_TRACE(settle ? "as the window reads it" : "as it stands");
        CWatermarkList marks;
        WatermarkLoadOptions options;
        options.settleOutOfRange = settle;
        ASSERT_TRUE(LoadWatermarks(marks, file.fileName(), options));
        ASSERT_EQ(marks.size(), 5);
        const QString pdf = blank(settle ? "settled.pdf" : "raw.pdf", 2);
        CPDFDocmentsList docs{test::documentRecord(pdf)};
        std::vector<DocumentResult> results;
        test::runBatch(docs, marks, test::noBackup(), &results);
        ASSERT_EQ(results.size(), size_t(1));
        EXPECT_EQ(results[0].outcome, DocumentOutcome::Succeeded)
            << results[0].detail.toStdString();
        EXPECT_TRUE(test::qpdfCheck(pdf).ok()) << test::qpdfCheck(pdf).output.toStdString();
        if (settle) {
            EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("HOSTILE")));
            for (const LeftOutWatermark& w : results[0].leftOut)
                ADD_FAILURE() << w.name.toStdString() << ": " << w.reason.toStdString();
        }
        const QString plain = path(settle ? "settled-qdf.pdf" : "raw-qdf.pdf");
        ASSERT_TRUE(test::runTool(QStringLiteral("qpdf"),
                                  {QStringLiteral("--qdf"),
                                   QStringLiteral("--object-streams=disable"), pdf, plain})
                        .exitCode != 2);
        // The file identifier is random hex, which now and then holds a run of decimal digits.
        QString text = QString::fromLatin1(test::fileBytes(plain));
        text.remove(QRegularExpression(
            QStringLiteral(R"(/ID\s*\[\s*<[0-9A-Fa-f]*>\s*<[0-9A-Fa-f]*>\s*\])")));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral(R"((^|[\s\[/])-?(inf|nan)\b)"),
                                                      QRegularExpression::CaseInsensitiveOption)));
        EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral(R"(\d{13,})"))));
    }
}

}  // namespace
}  // namespace vellora
