/*
 * Tests PdfLibrary's printing of a page range to a raw queue of a CupsTestScheduler. The library
 * loads a document, PrintOptions sets the job title, and PrintDocument sends a first and last page
 * to a named queue. The spooled file is then opened with the support tools. They check its page
 * count, its validity to qpdf and the text of each page against the source pages. Failed prints
 * must return 0, leave a reason in LastRenderError, and send nothing.
 */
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
    // Every test needs the scheduler running and a raw queue named "office".
    void SetUp() override {
        ASSERT_TRUE(m_cups.isRunning()) << m_cups.errorText().toStdString();
        ASSERT_TRUE(m_cups.addRawQueue(QStringLiteral("office")))
            << m_cups.errorText().toStdString();
    }
    test::CupsTestScheduler m_cups;
    PdfLibrary m_library;
};

TEST_F(PrintDocumentTest, PagesTwoToThreeReachTheQueueAsATwoPageJobTitledPdfPrinting) {
    const QString source = corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"));
    ASSERT_EQ(m_library.LoadFromFile(source), 1);
    // The third argument is the job title that the queue should record.
    ASSERT_EQ(m_library.PrintOptions(0, 0, QStringLiteral("PDF-Printing")), 1);
    // Pages 2 to 3 of the four-page file, sent to "office".
    ASSERT_EQ(m_library.PrintDocument(QStringLiteral("office"), 2, 3, 0), 1)
        << m_library.LastRenderError().toStdString();

    ASSERT_TRUE(m_cups.waitForJobs(1)) << m_cups.logTail().toStdString();
    const QList<CupsTestJob> jobs = m_cups.jobs();
    ASSERT_EQ(jobs.size(), 1);
    EXPECT_EQ(jobs[0].name, QStringLiteral("PDF-Printing"));
    EXPECT_EQ(jobs[0].printer, QStringLiteral("office"));
    EXPECT_EQ(jobs[0].copies, 1);
    EXPECT_EQ(jobs[0].documentFormat, QStringLiteral("application/pdf"));

    const QString spooled = m_cups.spooledDocument(jobs[0].id);
    ASSERT_FALSE(spooled.isEmpty());
    // The spooled document holds two pages, not the whole four-page file.
    EXPECT_EQ(test::pdfPageCount(spooled), 2);
    EXPECT_TRUE(test::qpdfCheck(spooled).ok());
    // The right pages, in order.
    EXPECT_EQ(test::pdfText(spooled, 1, 1).simplified(), test::pdfText(source, 2, 2).simplified());
    EXPECT_EQ(test::pdfText(spooled, 2, 2).simplified(), test::pdfText(source, 3, 3).simplified());
}

// A printer cannot ask for a password: the pages of a protected document go out readable.
TEST_F(PrintDocumentTest, ProtectedDocumentPrintsWithoutItsPassword) {
    // An RC4-128 file whose user password is "view". The password must be set before LoadFromFile.
    const QString source =
        corpusFile(QStringLiteral("qpdf-enc-rc4-128-user-view-owner-master.pdf"));
    m_library.SetAdvancePassword(QStringLiteral("view"));
    ASSERT_EQ(m_library.LoadFromFile(source), 1);
    // The return value is not checked here; the title is only set.
    m_library.PrintOptions(0, 0, QStringLiteral("PDF-Printing"));
    ASSERT_EQ(m_library.PrintDocument(QStringLiteral("office"), 2, 3, 0), 1)
        << m_library.LastRenderError().toStdString();
    ASSERT_TRUE(m_cups.waitForJobs(1));
    const QString spooled = m_cups.spooledDocument(m_cups.jobs().value(0).id);
    EXPECT_EQ(test::pdfPageCount(spooled), 2);
    // Read here with no password, the spooled pages still give their text.
    EXPECT_EQ(test::pdfText(spooled).simplified(), QStringLiteral("Potato 1 Potato 2"));
}

// PrintOptions is not called here, so only the printer and range matter.
TEST_F(PrintDocumentTest, FailedPrintReturnsZeroWithAReasonAndSendsNothing) {
    ASSERT_EQ(m_library.LoadFromFile(corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"))),
              1);
    // An unknown queue fails, and its name appears in the reason.
    EXPECT_EQ(m_library.PrintDocument(QStringLiteral("no-such-printer"), 1, 1, 0), 0);
    EXPECT_TRUE(m_library.LastRenderError().contains(QStringLiteral("no-such-printer")));
    // A range running past the last of four pages fails.
    EXPECT_EQ(m_library.PrintDocument(QStringLiteral("office"), 3, 5, 0), 0);
    EXPECT_FALSE(m_library.LastRenderError().isEmpty());
    // A range starting at page 0 fails too. After all three attempts, no job has reached the
    // scheduler.
    EXPECT_EQ(m_library.PrintDocument(QStringLiteral("office"), 0, 1, 0), 0);
    EXPECT_TRUE(m_cups.jobs().isEmpty());
}

}  // namespace
}  // namespace vellora
