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

QByteArray readAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

class PrintPdfFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        ASSERT_TRUE(cups_.isRunning()) << cups_.errorText().toStdString();
        ASSERT_TRUE(cups_.addRawQueue(QStringLiteral("office"))) << cups_.errorText().toStdString();
        // Pages 2 and 3 of a four-page document, as the library cuts a range out before printing.
        twoPages_ = dir_.filePath(QStringLiteral("pages-2-3.pdf"));
        QProcess qpdf;
        qpdf.start(QStringLiteral("qpdf"),
                   {QStringLiteral("--empty"), QStringLiteral("--pages"),
                    test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")),
                    QStringLiteral("2-3"), QStringLiteral("--"), twoPages_});
        ASSERT_TRUE(qpdf.waitForFinished(60000));
        ASSERT_EQ(qpdf.exitCode(), 0);
    }

    QTemporaryDir dir_;
    CupsTestScheduler cups_;
    QString twoPages_;
};

TEST_F(PrintPdfFileTest, JobReachesTheQueueAsPdfUnderItsTitleWithCopiesAndCollation) {
    PrintJobOptions options;  // the title "PDF-Printing" by default
    options.copies = 2;
    options.collate = false;
    const PrintJobResult printed = printPdfFile(QStringLiteral("office"), twoPages_, options);
    ASSERT_TRUE(printed.ok) << printed.error.toStdString();
    EXPECT_GT(printed.jobId, 0);
    EXPECT_TRUE(printed.error.isEmpty());

    ASSERT_TRUE(cups_.waitForJobs(1)) << cups_.logTail().toStdString();
    const QList<CupsTestJob> jobs = cups_.jobs();
    ASSERT_EQ(jobs.size(), 1);
    const CupsTestJob& job = jobs.first();
    EXPECT_EQ(job.id, printed.jobId);
    EXPECT_EQ(job.name, QStringLiteral("PDF-Printing"));
    EXPECT_EQ(job.printer, QStringLiteral("office"));
    EXPECT_EQ(job.copies, 2);
    EXPECT_EQ(job.multipleDocumentHandling, QStringLiteral("separate-documents-uncollated-copies"));
    EXPECT_EQ(job.documentFormat, QStringLiteral("application/pdf"));
    EXPECT_TRUE(job.pageRanges.isEmpty());  // the document itself holds just the pages to print
    EXPECT_EQ(job.state, 9);                // completed

    const QString spooled = cups_.spooledDocument(job.id);
    ASSERT_FALSE(spooled.isEmpty());
    EXPECT_EQ(readAll(spooled), readAll(twoPages_));
    EXPECT_EQ(analysePdfFile(spooled, {}).pageCount, 2);
}

TEST_F(PrintPdfFileTest, EmptyPrinterNameMeansTheDefaultDestination) {
    ASSERT_TRUE(cups_.addRawQueue(QStringLiteral("front-desk"), true));
    PrintJobOptions options;
    options.title = QStringLiteral("Quarterly report");
    const PrintJobResult printed = printPdfFile(QString(), twoPages_, options);
    ASSERT_TRUE(printed.ok) << printed.error.toStdString();
    ASSERT_TRUE(cups_.waitForJobs(1));
    const CupsTestJob job = cups_.jobs().value(0);
    EXPECT_EQ(job.printer, QStringLiteral("front-desk"));
    EXPECT_EQ(job.name, QStringLiteral("Quarterly report"));
    EXPECT_EQ(job.copies, 1);
    EXPECT_EQ(job.multipleDocumentHandling, QStringLiteral("separate-documents-collated-copies"));
}

TEST_F(PrintPdfFileTest, FailuresAreReportedAsTextAndLeaveNoJob) {
    const PrintJobResult noDefault = printPdfFile(QString(), twoPages_, {});
    EXPECT_FALSE(noDefault.ok);
    EXPECT_EQ(noDefault.error, QStringLiteral("No default printer is set"));

    const PrintJobResult unknown = printPdfFile(QStringLiteral("basement"), twoPages_, {});
    EXPECT_FALSE(unknown.ok);
    EXPECT_TRUE(unknown.error.contains(QStringLiteral("basement")));

    const PrintJobResult missing =
        printPdfFile(QStringLiteral("office"), dir_.filePath(QStringLiteral("gone.pdf")), {});
    EXPECT_FALSE(missing.ok);
    EXPECT_TRUE(missing.error.contains(QStringLiteral("gone.pdf")));

    ASSERT_TRUE(cups_.rejectJobs(QStringLiteral("office"))) << cups_.errorText().toStdString();
    const PrintJobResult rejected = printPdfFile(QStringLiteral("office"), twoPages_, {});
    EXPECT_FALSE(rejected.ok);
    EXPECT_FALSE(rejected.error.isEmpty());

    EXPECT_TRUE(cups_.jobs().isEmpty());
}

}  // namespace
}  // namespace vellora
