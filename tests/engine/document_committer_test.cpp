/*
 * Tests the committer, which takes each document's result with its pending output file, in any
 * order and from several threads, and reports results in list order through one callback after
 * moving the pending files into place. The fixture loads a two-page blank PDF and draws
 * "COMMITTED" on both pages, so every pending file saved from it can later be checked for that
 * text. Each test adds documents, calls finish, then checks the recorded order and results, the
 * targets on disk, and that no hidden files are left in the folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <atomic>
#include <chrono>
#include <thread>

#include "engine/document_committer.h"
#include "engine/document_stamper.h"
#include "engine/run_texts.h"
#include "engine_test_documents.h"
#include "pdflib/pdf_library.h"
#include "support/pdf_render_check.h"

namespace vellora {
namespace {

class DocumentCommitterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::writeBlankPdf(dir.filePath(QStringLiteral("source.pdf")), 2);
        // The library returns 1 for a loaded file; every pending file is saved from this document,
        // so nothing else can run without it.
        ASSERT_EQ(library.LoadFromFile(dir.filePath(QStringLiteral("source.pdf"))), 1);
        library.AddStandardFont(0);
        // Pages are numbered from 1 here, so this loop stamps both pages of the two-page source.
        for (int page = 1; page <= 2; ++page) {
            library.SelectPage(page);
            library.DrawText(20, 20, QStringLiteral("COMMITTED"));
        }
    }
    QString target(int index) const { return dir.filePath(QStringLiteral("out%1.pdf").arg(index)); }
    // Each call saves the library's current document as a pending file for target(index); on
    // failure the expectation prints the library's own error text.
    PendingFile pending(int index) {
        PendingFile file = library.SaveToPendingFile(target(index));
        EXPECT_TRUE(file.isPending()) << library.LastErrorText().toStdString();
        return file;
    }
    // The test for a blocked target checks that this outputPath is cleared when the file cannot be
    // moved into place.
    static DocumentResult succeeded(const QString& output) {
        DocumentResult r = documentResultFor(DocumentOutcome::Succeeded);
        r.outputPath = output;
        return r;
    }
    bool stamped(int index) const {
        return test::pdfText(target(index)).contains(QStringLiteral("COMMITTED"));
    }
    QStringList hiddenFiles() const {
        return QDir(dir.path()).entryList({QStringLiteral(".*")}, QDir::Files | QDir::Hidden);
    }

    QTemporaryDir dir;
    PdfLibrary library;
    std::vector<int> order;
    std::vector<DocumentResult> results;
    // Appends in call order, so order[i] and results[i] always describe the same report.
    DocumentCommitter::Report record = [this](int index, DocumentResult result) {
        order.push_back(index);
        results.push_back(std::move(result));
    };
};

// Indices arrive as 2, 0, 3 and index 1 never arrives; finish still reports what it holds, so the
// gap at 1 does not stop 2 and 3.
TEST_F(DocumentCommitterTest, ReportsInListOrderAndCommitsWhatCameAfterADocumentThatNeverDid) {
    DocumentCommitter committer(record);
    committer.add(2, succeeded(target(2)), pending(2));
    committer.add(0, succeeded(target(0)), pending(0));
    // Document 1 never comes (the run was stopped while it was stamped); 3 failed to load.
    committer.add(3, documentResultFor(DocumentOutcome::LoadFailed), PendingFile());
    committer.finish();
    EXPECT_EQ(order, (std::vector<int>{0, 2, 3}));
    EXPECT_TRUE(stamped(0));
    EXPECT_TRUE(stamped(2));
    EXPECT_FALSE(QFile::exists(target(1)));
    // results[2] is the third report, which is index 3.
    EXPECT_EQ(results[2].outcome, DocumentOutcome::LoadFailed);
    EXPECT_TRUE(hiddenFiles().isEmpty());
}

TEST_F(DocumentCommitterTest, AFileThatCannotTakeItsTargetsPlaceFailsTheSaveOnly) {
    DocumentCommitter committer(record);
    PendingFile blocked = pending(0);
    PendingFile printFailed = pending(1);
    // A directory at each target path means the pending file cannot take that path's place.
    ASSERT_TRUE(QDir().mkdir(target(0)));
    ASSERT_TRUE(QDir().mkdir(target(1)));
    committer.add(0, succeeded(target(0)), std::move(blocked));
    committer.add(1, documentResultFor(DocumentOutcome::PrintFailed), std::move(printFailed));
    committer.finish();
    ASSERT_EQ(results.size(), 2u);
    // The blocked Succeeded document becomes SaveFailed, with a note built from the failed prefix
    // and the save code, no output path, and a detail text.
    EXPECT_EQ(results[0].outcome, DocumentOutcome::SaveFailed);
    EXPECT_EQ(results[0].note, runtext::kFailedPrefix + runtext::kCodeSaveFailed);
    EXPECT_TRUE(results[0].outputPath.isEmpty());
    EXPECT_FALSE(results[0].detail.isEmpty());
    // Not printed weighs more than not saved.
    EXPECT_EQ(results[1].outcome, DocumentOutcome::PrintFailed);
    // The directory that blocked the move is left as it was.
    EXPECT_TRUE(QFileInfo(target(0)).isDir());
    EXPECT_TRUE(hiddenFiles().isEmpty());
}

// Files written ahead wait for a place; the document the committer waits for never does, or a
// worker ahead in the list would hold every place while the one behind it waits forever.
TEST_F(DocumentCommitterTest, AWorkerAheadInTheListCannotBlockTheOneBehindIt) {
    // Twelve documents follow document 0, which is added last.
    constexpr int kAhead = 12;
    std::vector<PendingFile> files;
    // All thirteen pending files are saved before the worker starts, so the worker only calls add.
    for (int i = 0; i <= kAhead; ++i) files.push_back(pending(i));
    DocumentCommitter committer(record);
    std::atomic<int> added{0};
    std::thread ahead([&] {
        for (int i = 1; i <= kAhead; ++i) {
            committer.add(i, succeeded(target(i)), std::move(files[i]));
            ++added;
        }
    });
    // While document 0 is still being stamped, the worker ahead runs out of places.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // This waits up to 20 seconds for the first add to return.
    while (added < 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // After another 300 ms the worker must still be stuck inside add, so fewer than 12 adds have
    // returned; the committer holds only a bounded number of files ahead of document 0.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_LT(added.load(), kAhead);
    // Adding document 0 lets commits go ahead and frees places, so the worker can finish and join
    // returns.
    committer.add(0, succeeded(target(0)), std::move(files[0]));
    ahead.join();
    committer.finish();
    ASSERT_EQ(static_cast<int>(order.size()), kAhead + 1);
    for (int i = 0; i <= kAhead; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_TRUE(stamped(i)) << i;
    }
}

// Documents that become ready while a batch is committed join it, so that one folder sync serves
// them all, but only up to a bound: a committer behind the workers still reports as it goes.
TEST_F(DocumentCommitterTest, ACommitterBehindTheWorkersReportsAsItGoesInListOrder) {
    // Forty documents, enough to go past the bound on how many join one batch.
    constexpr int kCount = 40;
    std::vector<PendingFile> files;
    for (int i = 0; i < kCount; ++i) files.push_back(pending(i));
    std::atomic<int> added{0};
    int addedAtFirstReport = -1;
    DocumentCommitter committer([&](int index, DocumentResult result) {
        // Records how many adds had returned when the first report was made.
        if (order.empty()) addedAtFirstReport = added.load();
        record(index, std::move(result));
    });
    std::thread ahead([&] {
        for (int i = 1; i < kCount; ++i) {
            committer.add(i, succeeded(target(i)), std::move(files[i]));
            ++added;
        }
    });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (added < 1 && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    committer.add(0, succeeded(target(0)), std::move(files[0]));
    ahead.join();
    committer.finish();
    // A value below 39 means reporting started before the worker had added every document, so
    // reports were not all held until the end.
    EXPECT_LT(addedAtFirstReport, kCount - 1);
    ASSERT_EQ(static_cast<int>(order.size()), kCount);
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(order[i], i);
        EXPECT_EQ(results[i].outcome, DocumentOutcome::Succeeded) << i;
        EXPECT_TRUE(stamped(i)) << i;
    }
    EXPECT_TRUE(hiddenFiles().isEmpty());
}

}  // namespace
}  // namespace vellora
