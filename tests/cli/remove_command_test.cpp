#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "support/cli_process.h"
#include "support/file_digest.h"
#include "support/page_pictures.h"
#include "support/pdf_render_check.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

// Two ticked text watermarks in a standard font, each with a word of its own to find.
const char kTwoWatermarks[] =
    "[Main]\nFileCount=2\n"
    "[WatermarkList0]\nWMType=0\nWMOnCheck=1\nWMName=Stamp\nTextWMName=Stamp\n"
    "TextWMText=CLISTAMP\nTextWMFont=Helvetica\nTextWMStandardFont=1\nTextWMCharSize=60\n"
    "[WatermarkList1]\nWMType=0\nWMOnCheck=1\nWMName=Second\nTextWMName=Second\n"
    "TextWMText=CLISECOND\nTextWMFont=Helvetica\nTextWMStandardFont=1\n";

// vellora-cli remove on copies of corpus documents, stamped first by vellora-cli run where the
// test needs watermarks to take off. The settings are the defaults: a backup beside each file.
class RemoveCommand : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        ASSERT_TRUE(QDir().mkpath(dir.filePath("home")));
        QFile list(dir.filePath("marks.wlis"));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(kTwoWatermarks);
    }
    QString document(const QString& corpusName, const QString& name) const {
        const QString target = dir.filePath(name);
        QFile::copy(test::corpusFile(corpusName), target);
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    test::CliResult cli(const QString& command, const QStringList& args) const {
        return test::runCli(QStringList{command} + args, dir.filePath("home"));
    }
    // Stamps the watermarks named (all when none is) and checks that the stamp took.
    void stamp(const QString& pdf, const QStringList& only = {}) const {
        QStringList args{"--watermarks", dir.filePath("marks.wlis"), "--no-backup"};
        for (const QString& name : only) args << "--only" << name;
        const test::CliResult r = cli("run", args << pdf);
        ASSERT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    }
    bool exists(const QString& name) const { return QFile::exists(dir.filePath(name)); }

    QTemporaryDir dir;
};

TEST_F(RemoveCommand, HelpAndUsageErrors) {
    const test::CliResult help = cli("remove", {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    for (const char* shown :
         {"--only NAME", "--recursive", "--filter", "--documents", "--include-backups",
          "--settings", "--no-backup", "--backup-dir", "--break-signatures", "--jobs",
          "vellora-cli remove --", "No watermarks to remove.",
          "Exit status: 0 every document "
          "succeeded or had nothing to remove"}) {
        EXPECT_TRUE(help.out.contains(QLatin1String(shown))) << shown;
    }
    EXPECT_TRUE(test::runCli({"--help"}).out.contains("remove [OPTIONS] PATH"));

    const QString pdf = document("pysample-minimal-document.pdf", "a.pdf");
    const QByteArray before = test::fileDigest(pdf);
    const QList<QStringList> wrong = {
        {},
        {"--watermarks", dir.filePath("marks.wlis"), pdf},
        {"--jobs", "0", pdf},
        {"--bogus", pdf},
        {"--documents", dir.filePath("none.lis"), pdf},
        {dir.filePath("missing.pdf")},
    };
    for (const QStringList& args : wrong) {
        const test::CliResult r = cli("remove", args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty()) << args.join(' ').toStdString();
    }
    EXPECT_EQ(test::fileDigest(pdf), before);
}

// The page shows what it showed before the stamp, the text layer lost the stamp's word, and the
// backup holds the stamped document.
TEST_F(RemoveCommand, TakesOffWhatARunStamped) {
    const QString pdf = document("pysample-minimal-document.pdf", "a.pdf");
    const QList<test::PdfReader> readers{test::PdfReader::Poppler, test::PdfReader::MuPdf};
    QList<QImage> original;
    for (test::PdfReader reader : readers) {
        original << test::pagePicture(reader, pdf, 1, 50);
        ASSERT_FALSE(original.last().isNull()) << test::readerName(reader).toStdString();
    }
    stamp(pdf, {"Stamp"});
    ASSERT_TRUE(test::pdfText(pdf).contains("CLISTAMP"));
    ASSERT_TRUE(test::pagePicture(readers[0], pdf, 1, 50) != original[0]);
    const QByteArray stamped = test::fileDigest(pdf);

    const test::CliResult r = cli("remove", {pdf});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("a.pdf: Succeeded to remove watermarks! -> " + pdf))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.endsWith("1 succeeded, 0 failed\n")) << r.out.toStdString();
    EXPECT_FALSE(test::pdfText(pdf).contains("CLISTAMP"));
    EXPECT_TRUE(test::qpdfCheck(pdf).ok());
    for (int i = 0; i < readers.size(); ++i) {
        EXPECT_TRUE(test::pagePicture(readers[i], pdf, 1, 50) == original[i])
            << test::readerName(readers[i]).toStdString();
    }
    EXPECT_EQ(test::fileDigest(dir.filePath("a.BAK.pdf")), stamped);
}

// --only takes off the watermarks named and leaves the others; a second removal of the same
// finds nothing more to take off and leaves the file alone.
TEST_F(RemoveCommand, OnlyTakesOffTheWatermarksNamed) {
    const QString pdf = document("pysample-pdflatex-4-pages.pdf", "four.pdf");
    stamp(pdf);
    ASSERT_TRUE(test::pdfText(pdf, 4, 4).contains("CLISECOND"));

    const test::CliResult r = cli("remove", {"--no-backup", "--only", "Second", pdf});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    const QString text = test::pdfText(pdf);
    EXPECT_FALSE(text.contains("CLISECOND"));
    EXPECT_EQ(text.count("CLISTAMP"), 4);
    EXPECT_TRUE(test::qpdfCheck(pdf).ok());

    const QByteArray once = test::fileDigest(pdf);
    const test::CliResult again =
        cli("remove", {"--no-backup", "--only", "Second", "--only", "Nobody", pdf});
    EXPECT_EQ(again.exitCode, 0);
    EXPECT_TRUE(again.out.contains("four.pdf: No watermarks to remove."))
        << again.out.toStdString();
    EXPECT_EQ(test::fileDigest(pdf), once);
}

// A document that was never stamped is no failure, and is neither written nor backed up.
TEST_F(RemoveCommand, ANeverStampedDocumentIsLeftAsItWas) {
    const QString pdf = document("pysample-pdflatex-4-pages.pdf", "plain.pdf");
    const QByteArray before = test::fileDigest(pdf);
    const test::CliResult r = cli("remove", {pdf});
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_EQ(r.out,
              "plain.pdf: No watermarks to remove.\n"
              "0 succeeded, 0 failed, 1 with nothing to remove\n");
    EXPECT_EQ(test::fileDigest(pdf), before);
    EXPECT_FALSE(exists("plain.BAK.pdf"));
}

// A file that does not open fails with the removal's code, and nothing is written or copied.
TEST_F(RemoveCommand, ADamagedDocumentFailsAndStaysAsItWas) {
    const QString good = document("pysample-minimal-document.pdf", "good.pdf");
    QFile damaged(dir.filePath("damaged.pdf"));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("%PDF-1.7\n1 0 obj\n<< /Type /Catalog /Pages 2 0 R\n%%EOF\n");  // cut short
    damaged.close();
    const QByteArray before = test::fileDigest(damaged.fileName());

    const test::CliResult r = cli("remove", {damaged.fileName(), good});
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains("damaged.pdf: Failed to remove watermarks! Error code: 101"))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains("good.pdf: No watermarks to remove."));
    EXPECT_TRUE(r.out.endsWith("0 succeeded, 1 failed, 1 with nothing to remove\n"))
        << r.out.toStdString();
    EXPECT_EQ(test::fileDigest(damaged.fileName()), before);
    EXPECT_FALSE(exists("damaged.BAK.pdf"));
}

}  // namespace
}  // namespace vellora
