/*
 * Runs the tool's info command as a separate process, on corpus PDFs and on generated ones, and
 * checks what it prints. Each readable file gets one tab-separated line with its name, size and
 * page count, plus a Locked or Signed mark. Each file it cannot read gets one line on standard
 * error. The support helpers start the process, or a terminal for the unlock cases, and lines()
 * strips Qt's environment notes so the comparisons see only the command's own output. pdfOfSize()
 * builds files of exact byte counts to pin the size wording. Exit status 0 means every file was
 * read, 1 that some file could not be read or unlocked, and 2 a usage error.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <unistd.h>

#include "support/cli_process.h"
#include "support/terminal_run.h"
#include "support/test_paths.h"
#include "support/test_signer.h"

namespace vellora {
namespace {

using test::cliPath;
using test::corpusFile;
using test::runCli;
using CliRun = test::CliResult;

// Splits the output into non-empty lines, so a trailing newline never shows up as an empty entry
// in the comparisons.
QStringList lines(const QString& text) {
    QStringList all = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Qt's own notes about the environment are not the command's output.
    all.removeIf([](const QString& l) { return l.startsWith(QLatin1String("QStandardPaths:")); });
    return all;
}

// A one-page PDF of exactly `size` bytes, padded with a comment before its cross-reference table.
QByteArray pdfOfSize(int size) {
    QByteArray body = "%PDF-1.4\n";
    QList<int> offsets;
    for (const char* object :
         {"<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
          "<< /Type /Page /Parent 2 0 R /MediaBox [0 0 200 200] >>"}) {
        // Each object's offset is recorded before it is appended, and it is numbered by the count
        // so far: objects 1, 2 and 3, with the offsets the xref table lists.
        offsets << int(body.size());
        body += QByteArray::number(offsets.size()) + " 0 obj\n" + object + "\nendobj\n";
    }
    // Builds everything after the padding comment. Each entry is padded to ten digits, so only the
    // digit count of the startxref number changes the tail's length.
    auto tail = [&](int xrefOffset) {
        QByteArray t = "xref\n0 4\n0000000000 65535 f \n";
        for (int offset : offsets)
            t += QByteArray::number(offset).rightJustified(10, '0') + " 00000 n \n";
        return t + "trailer\n<< /Size 4 /Root 1 0 R >>\nstartxref\n" +
               QByteArray::number(xrefOffset) + "\n%%EOF\n";
    };
    // The padding must end where the xref begins, yet the tail's length depends on that offset.
    // The first guess uses size as the offset, and two rounds then recompute it with the offset
    // the padding would give. Example: if the offset crosses from three to four digits, the tail
    // grows by one byte and the padding shrinks by one.
    int padding = size - int(body.size()) - int(tail(size).size());
    for (int round = 0; round < 2; ++round) {
        padding = size - int(body.size()) - int(tail(int(body.size()) + padding).size());
    }
    // The comment is a '%', then padding minus two filler bytes, then a newline, so it takes
    // exactly padding bytes. Below two it stays two bytes long, and the file comes out longer than
    // size.
    const QByteArray comment = '%' + QByteArray(qMax(0, padding - 2), 'x') + '\n';
    // The final tail uses the real xref offset, which the rounds above made agree with the
    // padding.
    return body + comment + tail(int(body.size() + comment.size()));
}

TEST(InfoCommand, CorpusGivesEveryFileItsLineAndTheDamagedOneAnError) {
    // Every PDF in the corpus folder, sorted by name, which is the order the expected lines
    // follow.
    const QStringList names =
        QDir(corpusFile(QString())).entryList({QStringLiteral("*.pdf")}, QDir::Files, QDir::Name);
    // Pins the corpus contents: thirteen listed files plus the one damaged file.
    ASSERT_EQ(names.size(), 14);
    QStringList paths;
    for (const QString& name : names) paths << corpusFile(name);

    const CliRun run = runCli(QStringList{QStringLiteral("info")} + paths);
    // One unreadable file makes the whole run exit with 1, though every other file is still
    // listed.
    EXPECT_EQ(run.exitCode, 1);
    // Standard output shows the file name without its folder. A protected file gets Unknown for
    // its pages and a Locked mark, and the damaged file gets no line at all.
    EXPECT_EQ(lines(run.out),
              (QStringList{
                  "pysample-002-trivial-libre-office-writer.pdf\t12.31 KB\t1",
                  "pysample-annotated_pdf.pdf\t1.79 KB\t1",
                  "pysample-habibi-rotated.pdf\t15.49 KB\t4",
                  "pysample-libre-office-link.pdf\t9.25 KB\t1",
                  "pysample-libreoffice-writer-password.pdf\t12.48 KB\tUnknown\tLocked",
                  "pysample-minimal-document.pdf\t16.58 KB\t1",
                  "pysample-pdflatex-4-pages.pdf\t24.03 KB\t4",
                  "pysample-pdflatex-forms.pdf\t27.06 KB\t1",
                  "qpdf-append-page-content-damaged.pdf\t16.96 KB\t30",
                  "qpdf-bad-xref.pdf\t819 bytes\t1",
                  "qpdf-enc-aes256-user-view-owner-master.pdf\t15.30 KB\tUnknown\tLocked",
                  "qpdf-enc-rc4-128-user-view-owner-master.pdf\t16.74 KB\tUnknown\tLocked",
                  "qpdf-encrypted-with-images.pdf\t49.04 KB\t2",
              }));
    const QStringList errors = lines(run.err);
    ASSERT_EQ(errors.size(), 1) << run.err.toStdString();
    // The error line names the full path as given on the command line, after the command's prefix;
    // startsWith allows more text after the message.
    EXPECT_TRUE(errors[0].startsWith(QStringLiteral("vellora-cli info: ") +
                                     corpusFile(QStringLiteral("qpdf-issue-99.pdf")) +
                                     QStringLiteral(": Damaged or not a PDF file")))
        << errors[0].toStdString();
}

TEST(InfoCommand, SizesReadAsTheDocumentListShowsThemAndAMissingFileDoesNotStopTheOthers) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Sizes on each side of the unit changes: below 1024 the size is shown in bytes, from 1024 in
    // KB with two decimals (1536 / 1024 = 1.50), and 1048576 = 1024 × 1024 reads 1.00 MB.
    const std::pair<int, const char*> sizes[] = {
        {1023, "1023 bytes"}, {1024, "1.00 KB"}, {1536, "1.50 KB"}, {1048576, "1.00 MB"}};
    QStringList args{QStringLiteral("info")};
    QStringList expected;
    for (const auto& [size, text] : sizes) {
        const QString path = dir.filePath(QStringLiteral("size-%1.pdf").arg(size));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // The file on disk must be exactly size bytes, so this also checks pdfOfSize's padding.
        ASSERT_EQ(file.write(pdfOfSize(size)), size);
        file.close();
        args << path;
        expected << QStringLiteral("size-%1.pdf\t%2\t1").arg(size).arg(QLatin1String(text));
        // The missing file sits between existing ones, so the run shows the command keeps going
        // after it.
        if (size == 1024) args << dir.filePath(QStringLiteral("missing.pdf"));
    }
    const CliRun run = runCli(args);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(lines(run.out), expected);
    EXPECT_EQ(lines(run.err), QStringList{QStringLiteral("vellora-cli info: ") +
                                          dir.filePath(QStringLiteral("missing.pdf")) +
                                          QStringLiteral(": File not found")});

    // Without the missing file, the same arguments exit with 0.
    args.removeAll(dir.filePath(QStringLiteral("missing.pdf")));
    EXPECT_EQ(runCli(args).exitCode, 0);
}

TEST(InfoCommand, SignedFilesEndTheirLineWithSigned) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString signedPdf = dir.filePath(QStringLiteral("signed.pdf"));
    const QString openable = dir.filePath(QStringLiteral("signed-protected.pdf"));
    QString error;
    ASSERT_TRUE(test::signPdfForTest(corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")),
                                     signedPdf, &error))
        << error.toStdString();
    // Protected with an empty user password: it opens as it is, and is still signed.
    ASSERT_EQ(QProcess::execute(QStringLiteral("qpdf"),
                                {"--encrypt", "", "owner", "256", "--", signedPdf, openable}),
              0);
    // A signed file, the same file protected, and an unsigned form, all in one run.
    const CliRun run = runCli(
        {"info", signedPdf, openable, corpusFile(QStringLiteral("pysample-pdflatex-forms.pdf"))});
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList shown = lines(run.out);
    ASSERT_EQ(shown.size(), 3) << run.out.toStdString();
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("signed.pdf\t"))) << shown[0].toStdString();
    // The page count 4 comes from the signed source, and Signed is the last field of the line.
    EXPECT_TRUE(shown[0].endsWith(QStringLiteral("\t4\tSigned"))) << shown[0].toStdString();
    // The protected copy opens without --unlock because its user password is empty, and its
    // signature is still reported.
    EXPECT_TRUE(shown[1].endsWith(QStringLiteral("\t4\tSigned"))) << shown[1].toStdString();
    // A form without a signature is not signed.
    EXPECT_EQ(shown[2], QStringLiteral("pysample-pdflatex-forms.pdf\t27.06 KB\t1"));
    // The help text quotes the Signed word, so the mark is documented for users.
    EXPECT_TRUE(runCli({"info", "--help"}).out.contains(QStringLiteral("\"Signed\"")));
}

TEST(InfoCommand, UsageErrorsExitWithTwo) {
    const QString file = corpusFile(QStringLiteral("pysample-minimal-document.pdf"));
    // No file, --unlock with no file, and a --password option are all usage errors. A lone -- ends
    // the options, so a file after it is read normally.
    const std::pair<QStringList, int> cases[] = {
        {{"info"}, 2},
        {{"info", "--unlock"}, 2},
        {{"info", "--password=secret", file}, 2},
        {{"info", "--help"}, 0},
        {{"info", "--", file}, 0},
    };
    for (const auto& [args, status] : cases) {
        const CliRun run = runCli(args);
        EXPECT_EQ(run.exitCode, status) << args.join(QLatin1Char(' ')).toStdString();
        // Only the usage errors have to print the usage text on standard error.
        if (status == 2) {
            EXPECT_TRUE(run.err.contains(QStringLiteral("Usage:")));
        }
    }
    EXPECT_TRUE(runCli({"info", "--help"}).out.contains(QStringLiteral("--unlock")));
}

TEST(InfoCommand, UnlockNeverTakesThePasswordFromStandardInput) {
    const QString locked = corpusFile(QStringLiteral("pysample-libreoffice-writer-password.pdf"));
    // The right password is offered on standard input, yet without a terminal the command prints
    // no line and exits with 1.
    const CliRun run = runCli({"info", "--unlock", locked}, {}, "openpassword\n");
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(lines(run.out).isEmpty());
    EXPECT_TRUE(run.err.contains(QStringLiteral("no terminal"))) << run.err.toStdString();
}

TEST(InfoCommand, UnlockAsksOnTheTerminalWithoutEchoAndShowsThePages) {
    const QString locked = corpusFile(QStringLiteral("pysample-libreoffice-writer-password.pdf"));
    struct Case {
        const char* typed;
        int exitCode;
        const char* shown;
    };
    // The right password unlocks the file and shows its one page. A misspelt one fails with exit
    // 1. An empty answer skips the unlock, so the file stays Locked and the exit is 0.
    const Case cases[] = {
        {"openpassword\n", 0,
         "pysample-libreoffice-writer-password.pdf\t12.48 KB\t1\tUnlock Succeed!"},
        {"openpasswort\n", 1, ": wrong password"},
        {"\n", 0, "pysample-libreoffice-writer-password.pdf\t12.48 KB\tUnknown\tLocked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        const test::TerminalRun run = test::runCliOnTerminal({"info", "--unlock", locked}, c.typed);
        EXPECT_EQ(run.exitCode, c.exitCode) << run.screen.toStdString();
        // The prompt names the file without its folder.
        EXPECT_TRUE(run.screen.contains("Password for pysample-libreoffice-writer-password.pdf: "));
        EXPECT_TRUE(run.screen.contains(c.shown)) << run.screen.toStdString();
        // The terminal never shows what was typed.
        const QByteArray password = QByteArray(c.typed).trimmed();
        if (!password.isEmpty()) {
            EXPECT_FALSE(run.screen.contains(password));
        }
    }
}

}  // namespace
}  // namespace vellora
