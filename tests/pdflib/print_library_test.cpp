#include <gtest/gtest.h>

#include "pdflib/pdf_library.h"
#include "support/cups_test_scheduler.h"
#include "support/pdf_render_check.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

using test::corpusFile;
using test::CupsTestJob;

// Printing a page range through the library, as the batch run does, to a raw queue: whatever the
// printer, the job holds exactly the pages of the range.
class PrintDocumentTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(cups_.isRunning()) << cups_.errorText().toStdString();
        ASSERT_TRUE(cups_.addRawQueue(QStringLiteral("office"))) << cups_.errorText().toStdString();
    }
    test::CupsTestScheduler cups_;
    PdfLibrary library_;
};

TEST_F(PrintDocumentTest, PagesTwoToThreeReachTheQueueAsATwoPageJobTitledPdfPrinting) {
    const QString source = corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"));
    ASSERT_EQ(library_.LoadFromFile(source), 1);
    ASSERT_EQ(library_.PrintOptions(0, 0, QStringLiteral("PDF-Printing")), 1);
    ASSERT_EQ(library_.PrintDocument(QStringLiteral("office"), 2, 3, 0), 1)
        << library_.LastRenderError().toStdString();

    ASSERT_TRUE(cups_.waitForJobs(1)) << cups_.logTail().toStdString();
    const QList<CupsTestJob> jobs = cups_.jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].name, QStringLiteral("PDF-Printing"));
    EXPECT_EQ(jobs[0].printer, QStringLiteral("office"));
    EXPECT_EQ(jobs[0].copies, 1);
    EXPECT_EQ(jobs[0].documentFormat, QStringLiteral("application/pdf"));

    const QString spooled = cups_.spooledDocument(jobs[0].id);
    ASSERT_FALSE(spooled.isEmpty());
    EXPECT_EQ(test::pdfPageCount(spooled), 2);
    EXPECT_TRUE(test::qpdfCheck(spooled).ok());
    // The right pages, in order.
    EXPECT_EQ(test::pdfText(spooled, 1, 1).simplified(), test::pdfText(source, 2, 2).simplified());
    EXPECT_EQ(test::pdfText(spooled, 2, 2).simplified(), test::pdfText(source, 3, 3).simplified());
}

// A printer cannot ask for a password: the pages of a protected document go out readable.
TEST_F(PrintDocumentTest, ProtectedDocumentPrintsWithoutItsPassword) {
    const QString source =
        corpusFile(QStringLiteral("qpdf-enc-rc4-128-user-view-owner-master.pdf"));
    library_.SetAdvancePassword(QStringLiteral("view"));
    ASSERT_EQ(library_.LoadFromFile(source), 1);
    library_.PrintOptions(0, 0, QStringLiteral("PDF-Printing"));
    ASSERT_EQ(library_.PrintDocument(QStringLiteral("office"), 2, 3, 0), 1)
        << library_.LastRenderError().toStdString();
    ASSERT_TRUE(cups_.waitForJobs(1));
    const QString spooled = cups_.spooledDocument(cups_.jobs().value(0).id);
    EXPECT_EQ(test::pdfPageCount(spooled), 2);
    EXPECT_EQ(test::pdfText(spooled).simplified(), QStringLiteral("Potato 1 Potato 2"));
}

TEST_F(PrintDocumentTest, FailedPrintReturnsZeroWithAReasonAndSendsNothing) {
    ASSERT_EQ(library_.LoadFromFile(corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"))),
              1);
    EXPECT_EQ(library_.PrintDocument(QStringLiteral("no-such-printer"), 1, 1, 0), 0);
    EXPECT_TRUE(library_.LastRenderError().contains(QStringLiteral("no-such-printer")));
    EXPECT_EQ(library_.PrintDocument(QStringLiteral("office"), 3, 5, 0), 0);
    EXPECT_FALSE(library_.LastRenderError().isEmpty());
    EXPECT_EQ(library_.PrintDocument(QStringLiteral("office"), 0, 1, 0), 0);
    EXPECT_TRUE(cups_.jobs().isEmpty());
}

}  // namespace
}  // namespace vellora
