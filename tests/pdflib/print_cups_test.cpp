/*
 * Tests printPdfFile against a CupsTestScheduler with raw queues. Each test needs that scheduler
 * running and a queue named "office". SetUp also uses the qpdf command line to cut pages 2 and 3
 * out of a four-page corpus file, giving the document to print. Each test prints, then reads back
 * what the scheduler recorded: the job list, each job's attributes and state, and the spooled
 * bytes. Failures must come back as text in the result and leave no job.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "pdflib/cups_printer.h"
#include "pdflib/file_analysis.h"
#include "support/cups_test_scheduler.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

using test::CupsTestJob;
using test::CupsTestScheduler;

// An unreadable file gives an empty array, so a byte comparison fails instead of stopping the
// test.
QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PrintPdfFileTest : public ::testing::Test {
  protected:
    // A failed ASSERT in SetUp stops the test before its body runs.
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        ASSERT_TRUE(m_cups.isRunning()) << m_cups.errorText().toStdString();
        ASSERT_TRUE(m_cups.addRawQueue(QStringLiteral("office")))
            << m_cups.errorText().toStdString();
        // Pages 2 and 3 of a four-page document, as the library cuts a range out before printing.
        m_twoPages = m_dir.filePath(QStringLiteral("pages-2-3.pdf"));
        // "qpdf --empty --pages file 2-3 -- out" writes a new document holding only those two
        // pages.
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"),
                   {QStringLiteral("--empty"), QStringLiteral("--pages"),
                    test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")),
                    QStringLiteral("2-3"), QStringLiteral("--"), m_twoPages});
        // Waits at most a minute for qpdf, and requires a zero exit code.
        ASSERT_TRUE(qpdf.waitForFinished(60000));
        ASSERT_EQ(qpdf.exitCode(), 0);
    }

    QTemporaryDir m_dir;
    CupsTestScheduler m_cups;
    QString m_twoPages;
};

TEST_F(PrintPdfFileTest, JobReachesTheQueueAsPdfUnderItsTitleWithCopiesAndCollation) {
    PrintJobOptions options;  // the title "PDF-Printing" by default
    options.copies = 2;
    // Two uncollated copies, which the queue should record as
    // separate-documents-uncollated-copies.
    options.collate = false;
    const PrintJobResult printed = printPdfFile(QStringLiteral("office"), m_twoPages, options);
    ASSERT_TRUE(printed.ok) << printed.error.toStdString();
    // A successful print returns the scheduler's positive job id and an empty error.
    EXPECT_GT(printed.jobId, 0);
    EXPECT_TRUE(printed.error.isEmpty());

    // Waits for the scheduler to record one job before reading the job list.
    ASSERT_TRUE(m_cups.waitForJobs(1)) << m_cups.logTail().toStdString();
    const QList<CupsTestJob> jobs = m_cups.jobs();
    ASSERT_EQ(jobs.size(), 1);
    const CupsTestJob& job = jobs.first();
    EXPECT_EQ(job.id, printed.jobId);
    EXPECT_EQ(job.name, QStringLiteral("PDF-Printing"));
    EXPECT_EQ(job.printer, QStringLiteral("office"));
    EXPECT_EQ(job.copies, 2);
    EXPECT_EQ(job.multipleDocumentHandling, QStringLiteral("separate-documents-uncollated-copies"));
    EXPECT_EQ(job.documentFormat, QStringLiteral("application/pdf"));
    // No page-ranges attribute is sent.
    EXPECT_TRUE(job.pageRanges.isEmpty());  // the document itself holds just the pages to print
    EXPECT_EQ(job.state, 9);                // completed

    const QString spooled = m_cups.spooledDocument(job.id);
    ASSERT_FALSE(spooled.isEmpty());
    // The queue is raw, so the spooled bytes must equal the file sent, byte for byte.
    EXPECT_EQ(readAll(spooled), readAll(m_twoPages));
    EXPECT_EQ(analysePdfFile(spooled, {}).pageCount, 2);
}

// The second argument makes "front-desk" the default queue, so an empty printer name prints there.
// Unset options stay at their defaults: one copy, collated.
TEST_F(PrintPdfFileTest, EmptyPrinterNameMeansTheDefaultDestination) {
    ASSERT_TRUE(m_cups.addRawQueue(QStringLiteral("front-desk"), true));
    PrintJobOptions options;
    options.title = QStringLiteral("Quarterly report");
    const PrintJobResult printed = printPdfFile(QString(), m_twoPages, options);
    ASSERT_TRUE(printed.ok) << printed.error.toStdString();
    ASSERT_TRUE(m_cups.waitForJobs(1));
    const CupsTestJob job = m_cups.jobs().value(0);
    EXPECT_EQ(job.printer, QStringLiteral("front-desk"));
    EXPECT_EQ(job.name, QStringLiteral("Quarterly report"));
    EXPECT_EQ(job.copies, 1);
    EXPECT_EQ(job.multipleDocumentHandling, QStringLiteral("separate-documents-collated-copies"));
}

TEST_F(PrintPdfFileTest, FailuresAreReportedAsTextAndLeaveNoJob) {
    // Only "office" exists here, and it is not marked default, so an empty name fails with this
    // exact text.
    const PrintJobResult noDefault = printPdfFile(QString(), m_twoPages, {});
    EXPECT_FALSE(noDefault.ok);
    EXPECT_EQ(noDefault.error, QStringLiteral("No default printer is set"));

    const PrintJobResult unknown = printPdfFile(QStringLiteral("basement"), m_twoPages, {});
    EXPECT_FALSE(unknown.ok);
    EXPECT_TRUE(unknown.error.contains(QStringLiteral("basement")));

    const PrintJobResult missing =
        printPdfFile(QStringLiteral("office"), m_dir.filePath(QStringLiteral("gone.pdf")), {});
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("gone.pdf")));

    // The queue is set to refuse jobs, so even a valid printer and file fail.
    ASSERT_TRUE(m_cups.rejectJobs(QStringLiteral("office"))) << m_cups.errorText().toStdString();
    const PrintJobResult rejected = printPdfFile(QStringLiteral("office"), m_twoPages, {});
    EXPECT_FALSE(rejected.ok);
    EXPECT_FALSE(rejected.error.isEmpty());

    // None of the four failed attempts left a job with the scheduler.
    EXPECT_TRUE(m_cups.jobs().isEmpty());
}

}  // namespace
}  // namespace vellora
