/*
 * Runs vellora-cli run as a child process against copies of corpus documents in a temporary
 * folder, then judges each run by its exit code, its stdout and stderr text, and the bytes or text
 * of the files it left. The fixture gives every run its own HOME and XDG_CONFIG_HOME inside that
 * folder, so no settings of the machine's user are read. It also writes a watermark list holding
 * one ticked text watermark and one unticked shape. Documents are copied into "docs/" before each
 * run. Exit code 2 is expected for usage and input errors found before any work, and 1 when at
 * least one document fails.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include "documents/add_pdf_to_list.h"
#include "documents/document_list_file.h"
#include "documents/unlock_document.h"
#include "support/pdf_render_check.h"
#include "support/terminal_run.h"
#include "support/test_paths.h"
#include "support/test_signer.h"

namespace vellora {
namespace {

// One ticked text watermark "CLISTAMP" in a standard font, in the list file format.
const char kWatermarkList[] =
    "[Main]\nFileCount=2\n"
    "[WatermarkList0]\nWMType=0\nWMstrType=Text\nWMOnCheck=1\nWMName=Stamp\n"
    "TextWMName=Stamp\nTextWMText=CLISTAMP\nTextWMFont=Helvetica\nTextWMStandardFont=1\n"
    "[WatermarkList1]\nWMType=4\nWMstrType=Shape\nWMOnCheck=0\nWMName=Box\n"
    "ShapeWMName=Box\nShapeWMType=1\n";

// Reads a whole file, or gives an empty array when it cannot be opened, so a lost or unreadable
// file fails any comparison against a non-empty original instead of stopping the test.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Each test gets a fresh temporary folder, removed with its contents when the fixture is
// destroyed, so no file or setting carries over from one test to the next.
class RunCommand : public ::testing::Test {
  protected:
    // The "home" folder becomes HOME for every run, and "docs" holds the documents. The list file
    // is flushed and closed when the QFile goes out of scope at the end of SetUp, before any test
    // starts a run.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        QDir().mkpath(dir.filePath(QStringLiteral("home")));
        QDir().mkpath(dir.filePath(QStringLiteral("docs")));
        QFile list(dir.filePath(QStringLiteral("marks.wlis")));
        ASSERT_TRUE(list.open(QIODevice::WriteOnly));
        list.write(kWatermarkList);
    }
    // Prepending in reverse order puts the subcommand first. For example, {"a.pdf"} becomes
    // {"run", "--watermarks", "<dir>/marks.wlis", "a.pdf"}, so the test's own arguments always
    // follow the list option.
    QStringList withList(QStringList args) const {
        args.prepend(dir.filePath(QStringLiteral("marks.wlis")));
        args.prepend(QStringLiteral("--watermarks"));
        args.prepend(QStringLiteral("run"));
        return args;
    }
    // A file of the test's own (a list) with the given contents.
    QString fileWith(const QString& name, const QByteArray& bytes) const {
        // EXPECT rather than ASSERT, because an ASSERT cannot be used in a function that returns a
        // value. `name` may hold a subfolder such as "office/", which must already exist, because
        // only the file is created here.
        QFile file(dir.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return file.fileName();
    }
    // A settings folder of the test's own: a "RunVar.ini" without backups, and a "Vellora.ini"
    // that holds `extended`. The path of the "RunVar.ini".
    QString settingsFolder(const QByteArray& extended) const {
        // The folder is made first because fileWith does not create folders. Both files sit side
        // by side, so a run pointed at the RunVar.ini also finds the Vellora.ini beside it.
        QDir().mkpath(dir.filePath(QStringLiteral("office")));
        fileWith(QStringLiteral("office/Vellora.ini"), extended);
        return fileWith(QStringLiteral("office/RunVar.ini"), "[Setting]\nSetGlblBkFile=0\n");
    }
    // A copy of a corpus file among the documents.
    QString document(const QString& corpusName, const QString& name) const {
        // `name` may hold a subfolder below "docs", such as "sub/b2.pdf", which the caller must
        // create first.
        const QString target = dir.filePath(QStringLiteral("docs/") + name);
        QFile::copy(test::corpusFile(corpusName), target);
        // Owner read and write are set so the run can write over the copy whatever mode the corpus
        // file has.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
        return target;
    }
    // Starts the command line tool without waiting for it; the callers decide how long to wait and
    // when to read its output.
    void start(QProcess& process, const QStringList& args) const {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), dir.filePath(QStringLiteral("home")));
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("home/.config")));
        // The offscreen platform lets the tool start without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        process.setProcessEnvironment(env);
        // setsid puts the child in a new session with no controlling terminal. A protected
        // document is then failed rather than prompted for, and the run cannot block waiting for
        // input.
        process.setChildProcessModifier([] { ::setsid(); });  // no terminal to ask on
        process.start(test::cliPath(), args);
        // Closing stdin at once means any read from standard input sees end of file instead of
        // hanging.
        process.closeWriteChannel();
    }
    // exitCode stays -1 when the child did not exit normally, for example when it crashed or was
    // killed.
    struct Result {
        int exitCode = -1;
        QString out, err;
    };
    // Waits up to 120 seconds, then reads everything the child wrote; output is decoded as UTF-8.
    Result run(const QStringList& args) const {
        QProcess process;
        start(process, args);
        process.waitForFinished(120000);
        return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
                QString::fromUtf8(process.readAllStandardOutput()),
                QString::fromUtf8(process.readAllStandardError())};
    }
    QTemporaryDir dir;
};

// The help text must mention every option, the settings names it reads and an example line, each
// looked up as a plain substring.
TEST_F(RunCommand, HelpDocumentsEveryOption) {
    const Result r = run({QStringLiteral("run"), QStringLiteral("--help")});
    EXPECT_EQ(r.exitCode, 0);
    for (const char* option : {"--recursive",
                               "--filter",
                               "--documents",
                               "--watermarks",
                               "--all",
                               "--only",
                               "--settings",
                               "--no-backup",
                               "--backup-dir",
                               "--pages",
                               "--odd",
                               "--even",
                               "--scale",
                               "--scale-position",
                               "--mode",
                               "--output",
                               "--printer",
                               "--copies",
                               "--print-pages",
                               "--no-collate",
                               "--jobs",
                               "--paths-from",
                               "--shard",
                               "--shard-count",
                               "--results",
                               "--skip-done",
                               "--json",
                               "--include-backups",
                               "--break-signatures",
                               "--replace",
                               "\"ReplaceSameName\"",
                               "  vellora-cli run --break-signatures ",
                               "\"Vellora.ini\"",
                               "Exit status",
                               "vellora-cli run --"}) {
        EXPECT_TRUE(r.out.contains(QLatin1String(option))) << option;
    }
}

// Each case must exit with 2 and explain itself on stderr: an unknown option, no document, save-as
// without --output, an unknown mode, --only naming no watermark in the list, zero jobs, a missing
// document, and a missing list file.
TEST_F(RunCommand, UsageAndInputErrorsExitWith2AndTouchNothing) {
    const QString pdf =
        document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("a.pdf"));
    const QList<QStringList> cases = {
        withList({QStringLiteral("--bogus"), pdf}),
        withList({}),
        withList({QStringLiteral("--mode"), QStringLiteral("save-as"), pdf}),
        withList({QStringLiteral("--mode"), QStringLiteral("fax"), pdf}),
        withList({QStringLiteral("--only"), QStringLiteral("Nobody"), pdf}),
        withList({QStringLiteral("--jobs"), QStringLiteral("0"), pdf}),
        withList({dir.filePath(QStringLiteral("missing.pdf"))}),
        {QStringLiteral("run"), QStringLiteral("--watermarks"),
         dir.filePath(QStringLiteral("none.wlis")), pdf},
    };
    for (const QStringList& args : cases) {
        const Result r = run(args);
        EXPECT_EQ(r.exitCode, 2) << args.join(' ').toStdString();
        EXPECT_FALSE(r.err.isEmpty());
    }
    // None of the refused runs stamped the document.
    EXPECT_FALSE(test::pdfText(pdf).contains(QStringLiteral("CLISTAMP")));

    // Some other file named as the list is refused as such, not read as an empty list.
    const Result notAList = run({QStringLiteral("run"), QStringLiteral("--watermarks"), pdf, pdf});
    EXPECT_EQ(notAList.exitCode, 2);
    EXPECT_TRUE(notAList.err.contains(QStringLiteral("not a watermark list file")))
        << notAList.err.toStdString();
}

// Numbers and page lists are checked before anything is done; the message names the wrong part.
TEST_F(RunCommand, BadNumbersAndPageListsNameTheWrongPart) {
    // Each run gets one bad value, and the error must quote the option with its whole value and
    // then name the part at fault. For example, --pages "1,1O" must yield `--pages "1,1O"` and
    // `"1O" is not`, and --print-pages "5-2" names "2", the end that lies below the start.
    const QString pdf =
        document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("a.pdf"));
    const QByteArray before = bytesOf(pdf);
    struct Case {
        QString option, value, wrongPart;
    } const cases[] = {
        {"--pages", "one", "\"one\""},     {"--pages", "1,1O", "\"1O\""},
        {"--pages", "2-x,3", "\"2-x\""},   {"--pages", "0", "\"0\""},
        {"--print-pages", "3-x", "\"x\""}, {"--print-pages", "0-2", "\"0\""},
        {"--print-pages", "5-2", "\"2\""}, {"--scale", "abc", "\"abc\""},
        {"--scale", "0", "\"0\""},         {"--scale", "-5", "\"-5\""},
        {"--scale", "nan", "\"nan\""},     {"--copies", "0", "\"0\""},
        {"--copies", "2x", "\"2x\""},      {"--scale-position", "9", "\"9\""},
        {"--jobs", "many", "\"many\""},
    };
    for (const Case& c : cases) {
        const Result r = run(withList({c.option, c.value, pdf}));
        // The trace shows which option and value were being tried when an expectation fails inside
        // the loop.
        SCOPED_TRACE((c.option + QLatin1Char(' ') + c.value).toStdString());
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.option + QStringLiteral(" \"") + c.value + QLatin1Char('"')))
            << r.err.toStdString();
        EXPECT_TRUE(r.err.contains(c.wrongPart + QStringLiteral(" is not"))) << r.err.toStdString();
    }
    // Every case was refused before the document was touched.
    EXPECT_EQ(bytesOf(pdf), before);
}

// A backup that cannot be made leaves the document as it was: no false "Succeeded".
TEST_F(RunCommand, AFailedBackupFailsTheDocumentAndChangesNothing) {
    // A backup folder that does not exist makes the copy fail. This is a failure of the document,
    // exit 1, not a usage error, and the document's bytes must stay the same.
    const QString pdf =
        document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("x.pdf"));
    const QByteArray before = bytesOf(pdf);
    const Result r =
        run(withList({QStringLiteral("--backup-dir"), QStringLiteral("/nonexistent"), pdf}));
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(
        QStringLiteral("x.pdf: Failed to make a backup copy! The document was left unchanged.")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("0 succeeded, 1 failed")));
    EXPECT_EQ(bytesOf(pdf), before);
}

// A signed document that cannot be appended to (its cross-reference table is malformed, so it is
// rewritten whole) fails unless breaking signatures is allowed, by the option or by the
// "Vellora.ini" beside the settings the run reads.
TEST_F(RunCommand, BreakingSignaturesIsAllowedByTheOptionOrTheSettingsFolder) {
    // signPdfForTest writes a signed copy of the minimal corpus document, or reports why it could
    // not.
    const QString signedPdf = dir.filePath(QStringLiteral("signed.pdf"));
    QString error;
    ASSERT_TRUE(test::signPdfForTest(
        test::corpusFile(QStringLiteral("pysample-minimal-document.pdf")), signedPdf, &error))
        << error.toStdString();
    // Written again by qpdf with a table, then a word put after its first entry: qpdf still reads
    // it, but a save cannot append to it.
    const QString rewritten = dir.filePath(QStringLiteral("rewritten.pdf"));
    // Rewriting with object streams disabled gives the file a classic cross-reference table, which
    // the next steps damage on purpose.
    ASSERT_EQ(QProcess::execute(QStringLiteral("qpdf"),
                                {"--object-streams=disable", signedPdf, rewritten}),
              0);
    QByteArray malformed = bytesOf(rewritten);
    // The search starts at the last "\nxref", so it finds the free entry "65535 f" of the final
    // table. " free" is inserted just after those 7 characters, which leaves the line as "65535 f
    // free".
    const qsizetype entry = malformed.indexOf("65535 f", malformed.lastIndexOf("\nxref"));
    ASSERT_GT(entry, 0);
    malformed.insert(entry + 7, " free");

    // The Vellora.ini allows breaking signatures, and the RunVar.ini beside it turns backups off.
    // That is why the third case needs no --no-backup.
    const QString settings = settingsFolder("[General]\nBreakSignatures=1\n");
    const struct {
        QStringList options;
        bool allowed;
    } cases[] = {
        {{QStringLiteral("--no-backup")}, false},
        {{QStringLiteral("--break-signatures"), QStringLiteral("--no-backup")}, true},
        {{QStringLiteral("--settings"), settings}, true},
    };
    // The malformed document is written again for every case, so each run starts from the same
    // bytes and the previous case's stamp does not carry over.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const QString contract = fileWith(QStringLiteral("docs/contract.pdf"), malformed);
        const Result r = run(withList(c.options + QStringList{contract}));
        // A refused signed document counts as a failed document, exit 1; when allowed, the
        // document is stamped and the run exits 0.
        EXPECT_EQ(r.exitCode, c.allowed ? 0 : 1) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(test::pdfText(contract).contains(QStringLiteral("CLISTAMP")), c.allowed);
        if (!c.allowed) {
            EXPECT_TRUE(r.out.contains(QStringLiteral(
                "The document is signed; stamping it would invalidate its signature.")))
                << r.out.toStdString();
            // On refusal the file must be byte-for-byte what the test wrote.
            EXPECT_EQ(bytesOf(contract), malformed);
        }
    }
}

// Stamped twice, a watermark is there twice; with --replace, or "ReplaceSameName" in the
// "Vellora.ini" beside the settings, the second stamp takes the place of the first.
TEST_F(RunCommand, ReplacingLeavesOneCopyOfAWatermarkStampedAgain) {
    // Vellora.ini turns on ReplaceSameName, and the RunVar.ini beside it turns off backups.
    const QString settings = settingsFolder("[General]\nReplaceSameName=1\n");
    const struct {
        QStringList options;
        int copies;
    } cases[] = {
        {{QStringLiteral("--no-backup")}, 2},
        {{QStringLiteral("--no-backup"), QStringLiteral("--replace")}, 1},
        {{QStringLiteral("--settings"), settings}, 1},
    };
    // `n` gives each case its own file, again0.pdf to again2.pdf, so the stamps of one case never
    // add to another's.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const QString pdf = document(QStringLiteral("pysample-minimal-document.pdf"),
                                     QStringLiteral("again%1.pdf").arg(n++));
        // Two passes with the same list and options stamp the same watermark twice.
        for (int pass = 0; pass < 2; ++pass) {
            const Result r = run(withList(c.options + QStringList{pdf}));
            EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        }
        // Without replacing, both stamps remain and the word is counted twice; with replacing, it
        // is counted once. The file must also still pass qpdf's check.
        EXPECT_EQ(test::pdfRawText(pdf).count(QStringLiteral("CLISTAMP")), c.copies);
        EXPECT_TRUE(test::qpdfCheck(pdf).ok());
    }
}

// A second run over the same folder stamps the documents again, not the first run's backups,
// and keeps the first backup: it holds the original.
TEST_F(RunCommand, FolderRunsSkipTheBackupsTheyMade) {
    // Runs over a folder must not treat the backups they made as new documents.
    const QString a =
        document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("a.pdf"));
    const QByteArray original = bytesOf(a);
    const QString docs = dir.filePath(QStringLiteral("docs"));
    // Each pass reports exactly one success, for a.pdf. The second pass keeps the first backup and
    // writes a new backup beside it.
    for (int pass = 0; pass < 2; ++pass) {
        const Result r = run(withList({docs}));
        EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
        EXPECT_EQ(r.out.count(QStringLiteral("Succeeded")), 1) << r.out.toStdString();
    }
    // entryList sorts by name, and '(' comes before '.', so "a.BAK(1).pdf" is listed before
    // "a.BAK.pdf".
    EXPECT_EQ(QDir(docs).entryList(QDir::Files),
              (QStringList{QStringLiteral("a.BAK(1).pdf"), QStringLiteral("a.BAK.pdf"),
                           QStringLiteral("a.pdf")}));
    // The first backup still holds the unstamped bytes after the second pass.
    EXPECT_EQ(bytesOf(dir.filePath(QStringLiteral("docs/a.BAK.pdf"))), original);

    // With --include-backups all three files are stamped, and the backup of "a.BAK.pdf" takes the
    // name "a.BAK.BAK.pdf".
    const Result all = run(withList({QStringLiteral("--include-backups"), docs}));
    EXPECT_EQ(all.out.count(QStringLiteral("Succeeded")), 3) << all.out.toStdString();
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("docs/a.BAK.BAK.pdf"))));
}

// The same file named twice, once through a link, is stamped once.
TEST_F(RunCommand, AFileNamedTwiceIsStampedOnce) {
    const QString a =
        document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("a.pdf"));
    // The link lies outside "docs" yet resolves to a.pdf, so the two arguments name one file by
    // two paths.
    const QString link = dir.filePath(QStringLiteral("link.pdf"));
    ASSERT_TRUE(QFile::link(a, link));
    const Result r = run(withList({QStringLiteral("--no-backup"), a, link}));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    // Entries are numbered from 1 in the message, and the link, named second, is the one skipped.
    EXPECT_TRUE(
        r.out.contains(QStringLiteral("link.pdf: Skipped: the same file as entry 1 of the list")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("1 succeeded, 0 failed, 1 duplicate skipped")));
    EXPECT_EQ(test::pdfText(a).count(QStringLiteral("CLISTAMP")), 1);
}

// A document list may claim any page count: the run goes by the document's own.
TEST_F(RunCommand, ADocumentListsPageCountIsNotTrusted) {
    // The list claims two billion pages for a four-page document and marks it locked. The run must
    // still stamp page 4, so it used the document's own page count.
    const QString pdf =
        document(QStringLiteral("pysample-pdflatex-4-pages.pdf"), QStringLiteral("four.pdf"));
    QFile list(dir.filePath(QStringLiteral("claims.lis")));
    ASSERT_TRUE(list.open(QIODevice::WriteOnly));
    list.write("[Main]\nFileCount=1\n[FileList0]\nFileName=four.pdf\nFilePath=" + pdf.toUtf8() +
               "\nFilePageCount=2000000000\nFileIsLock=1\n");
    list.close();
    const Result r = run(
        withList({QStringLiteral("--no-backup"), QStringLiteral("--documents"), list.fileName()}));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(test::pdfText(pdf, 4, 4).contains(QStringLiteral("CLISTAMP")));
}

// A list whose numbers lie outside what the editors allow is refused before anything is done,
// each number named; the window reads the same list with the controls' defaults instead.
TEST_F(RunCommand, NumbersOutsideTheirRangesAreRefused) {
    // Each value lies outside what the settings allow: a negative size, nan, a large rotation, inf
    // and a huge line weight, across two watermarks.
    const QString list =
        fileWith(QStringLiteral("hostile.wlis"),
                 "[Main]\nFileCount=2\n"
                 "[WatermarkList0]\nWMType=0\nWMOnCheck=1\nWMName=Stamp\nTextWMText=CLISTAMP\n"
                 "TextWMFont=Helvetica\nTextWMCharSize=-5\nTextWMPTop=nan\nTextWMRotation=99999\n"
                 "[WatermarkList1]\nWMType=4\nWMOnCheck=1\nWMName=Box\nShapeWMPWidth=inf\n"
                 "ShapeWMLineWeight=1000000\n");
    const QString pdf =
        document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("a.pdf"));
    const QByteArray before = bytesOf(pdf);
    const Result r = run({QStringLiteral("run"), QStringLiteral("--watermarks"), list,
                          QStringLiteral("--no-backup"), pdf});
    // The whole list is refused with exit 2, each bad number is named with its watermark on
    // stderr, and the document is not touched.
    EXPECT_EQ(r.exitCode, 2);
    for (const char* named :
         {"watermark 'Stamp': TextWMCharSize is -5, outside 1 to 100",
          "watermark 'Stamp': TextWMPTop is nan", "watermark 'Stamp': TextWMRotation is 99999",
          "watermark 'Box': ShapeWMPWidth is inf",
          "watermark 'Box': ShapeWMLineWeight is 1000000"}) {
        EXPECT_TRUE(r.err.contains(QLatin1String(named))) << named << "\n" << r.err.toStdString();
    }
    EXPECT_EQ(bytesOf(pdf), before);
}

// A document list is data: an entry that names a FIFO, a device (through a link) or a folder is
// refused with a note, never opened (a FIFO would hang the run) nor copied as a backup.
TEST_F(RunCommand, DocumentListEntriesThatAreNotRegularFilesAreRefused) {
    // The list names five entries: a FIFO, a link to /dev/zero, a folder named like a PDF, a link
    // to the PDF, and the PDF itself.
    const QString pdf =
        document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("a.pdf"));
    const QString fifo = dir.filePath(QStringLiteral("docs/pipe.pdf"));
    // mkfifo makes a named pipe. Opening it to read would block until a writer appeared, so the
    // run must decide from the file's type without opening it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString zero = dir.filePath(QStringLiteral("docs/zero.pdf"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), zero));
    const QString folder = dir.filePath(QStringLiteral("docs/folder.pdf"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString link = dir.filePath(QStringLiteral("docs/link.pdf"));
    ASSERT_TRUE(QFile::link(pdf, link));
    // FileCount matches the five entries, numbered FileList0 to FileList4 in the order of the
    // loop. Each entry is marked locked.
    QByteArray text = "[Main]\nFileCount=5\n";
    int n = 0;
    for (const QString& path : {fifo, zero, folder, link, pdf}) {
        text += "[FileList" + QByteArray::number(n++) +
                "]\nFileName=" + QFileInfo(path).fileName().toUtf8() +
                "\nFilePath=" + path.toUtf8() + "\nFileIsLock=1\n";
    }
    const QString list = fileWith(QStringLiteral("hostile.lis"), text);

    const Result r = run(withList({QStringLiteral("--documents"), list}));
    // Refusing the three entries that are not regular files makes the run exit 1, and each refusal
    // names its kind.
    EXPECT_EQ(r.exitCode, 1) << r.out.toStdString() << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("(Not a regular file: a FIFO)")))
        << r.out.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("(Not a regular file: a link to a device)")));
    EXPECT_TRUE(r.out.contains(QStringLiteral("(Not a regular file: a folder)")));
    // The link leads to a regular file: it is stamped like the file itself.
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("CLISTAMP")));
    // QDir::System is needed because without it entryList leaves out FIFOs and other special
    // entries, and a backup of the pipe could itself be a pipe.
    const QStringList left = QDir(dir.filePath(QStringLiteral("docs")))
                                 .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System);
    for (const QString& name : left)
        EXPECT_FALSE(name.startsWith(QLatin1String("pipe.BAK"))) << name.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("docs/zero.BAK.pdf"))));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("docs/folder.BAK.pdf"))));
}

// A watermark that cannot be drawn is named with its reason; the document's outcome stands.
TEST_F(RunCommand, AWatermarkLeftOutIsWarnedAbout) {
    // The image watermark points at a file that does not exist, and the text watermark can still
    // be drawn.
    const QString list =
        fileWith(QStringLiteral("logo.wlis"),
                 "[Main]\nFileCount=2\n"
                 "[WatermarkList0]\nWMType=2\nWMOnCheck=1\nWMName=Logo\n"
                 "ImageWMImgPath=/nonexistent/logo.png\n"
                 "[WatermarkList1]\nWMType=0\nWMOnCheck=1\nWMName=Stamp\nTextWMText=CLISTAMP\n"
                 "TextWMFont=Helvetica\nTextWMStandardFont=1\n");
    const QString pdf =
        document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("a.pdf"));
    const Result r = run({QStringLiteral("run"), QStringLiteral("--watermarks"), list,
                          QStringLiteral("--no-backup"), pdf});
    // A watermark left out only warns: the document succeeds, the run exits 0, and stderr names
    // the watermark and gives the system's reason.
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_TRUE(r.out.contains(QStringLiteral("a.pdf: Succeeded to add watermark!")));
    EXPECT_TRUE(r.err.contains(QStringLiteral("warning: a.pdf: watermark \"Logo\" left out: ")))
        << r.err.toStdString();
    EXPECT_TRUE(r.err.contains(QStringLiteral("No such file"))) << r.err.toStdString();
    EXPECT_TRUE(test::pdfText(pdf).contains(QStringLiteral("CLISTAMP")));
}

// Three documents: two plain ones and c.pdf, which is encrypted. Without a terminal its password
// cannot be asked for, so it fails.
TEST_F(RunCommand, FolderRunReportsEachDocumentAndExitsByOutcome) {
    document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("a.pdf"));
    document(QStringLiteral("pysample-pdflatex-4-pages.pdf"), QStringLiteral("b.pdf"));
    document(QStringLiteral("qpdf-enc-rc4-128-user-view-owner-master.pdf"),
             QStringLiteral("c.pdf"));
    const QString out = dir.filePath(QStringLiteral("out"));
    const Result r =
        run(withList({QStringLiteral("--mode"), QStringLiteral("save-as"),
                      QStringLiteral("--output"), out + QLatin1Char('/'), QStringLiteral("--jobs"),
                      QStringLiteral("2"), dir.filePath(QStringLiteral("docs"))}));
    // One failure out of three makes the exit code 1.
    EXPECT_EQ(r.exitCode, 1) << r.err.toStdString();
    // Even with two jobs, the report lists the documents in the order a, b, c, followed by a
    // summary line.
    const QStringList lines = r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 4) << r.out.toStdString();
    EXPECT_TRUE(lines[0].startsWith(QStringLiteral("a.pdf: Succeeded to add watermark!")));
    EXPECT_TRUE(lines[1].startsWith(QStringLiteral("b.pdf: Succeeded to add watermark!")));
    EXPECT_TRUE(
        lines[2].startsWith(QStringLiteral("c.pdf: Failed to add watermark! Error code: 102")));
    EXPECT_EQ(lines[3], QStringLiteral("2 succeeded, 1 failed"));
    EXPECT_TRUE(test::pdfText(out + QStringLiteral("/b.pdf")).contains(QStringLiteral("CLISTAMP")));
    // The failed document gets no file in the output folder.
    EXPECT_FALSE(QFile::exists(out + QStringLiteral("/c.pdf")));
    // The default settings back up every source, whatever the mode.
    EXPECT_TRUE(QFile::remove(dir.filePath(QStringLiteral("docs/b.BAK.pdf"))));

    // Only the documents that succeed: exit 0; page list and --all reach the engine.
    const Result ok = run(
        withList({QStringLiteral("--all"), QStringLiteral("--no-backup"), QStringLiteral("--pages"),
                  QStringLiteral("2"), dir.filePath(QStringLiteral("docs/b.pdf"))}));
    EXPECT_EQ(ok.exitCode, 0) << ok.out.toStdString() << ok.err.toStdString();
    // With --pages 2, only page 2 of the four-page document gets the stamp.
    const QString b = dir.filePath(QStringLiteral("docs/b.pdf"));
    EXPECT_TRUE(test::pdfText(b, 2, 2).contains(QStringLiteral("CLISTAMP")));
    EXPECT_FALSE(test::pdfText(b, 1, 1).contains(QStringLiteral("CLISTAMP")));
    // --no-backup left no new backup; the earlier backup was deleted above so that this check
    // means something.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("docs/b.BAK.pdf"))));
}

// Makes `count` documents of many pages each, so that a run over them takes a while.
QStringList manyDocuments(const QTemporaryDir& dir, int count) {
    // qpdf joins 30 copies of the four-page document into one "seed.pdf" of 120 pages, the count
    // that expectUnchangedOrStamped checks.
    const QString seed = dir.filePath(QStringLiteral("seed.pdf"));
    const QString four = test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"));
    QStringList args{QStringLiteral("--empty"), QStringLiteral("--pages")};
    for (int i = 0; i < 30; ++i) args << four;
    args << QStringLiteral("--") << seed;
    EXPECT_TRUE(test::runTool(QStringLiteral("qpdf"), args).ok());
    QStringList paths;
    // The copies are named with three digits, so i = 7 gives "docs/d007.pdf", and they sort in
    // creation order.
    for (int i = 0; i < count; ++i) {
        const QString path =
            dir.filePath(QStringLiteral("docs/d%1.pdf").arg(i, 3, 10, QLatin1Char('0')));
        QFile::copy(seed, path);
        paths << path;
    }
    return paths;
}

// Every document is either as it was or fully stamped, and reads cleanly.
void expectUnchangedOrStamped(const QStringList& paths, const QByteArray& original, int& stamped) {
    // Counts the files that differ from the original. Each one must be whole: it passes qpdf's
    // check, has all 120 pages, and carries the stamp on its last page, so a half-written file
    // fails.
    stamped = 0;
    for (const QString& path : paths) {
        if (bytesOf(path) == original) continue;
        ++stamped;
        EXPECT_TRUE(test::qpdfCheck(path).ok()) << path.toStdString();
        EXPECT_EQ(test::pdfPageCount(path), 120);
        EXPECT_TRUE(test::pdfText(path, 120, 120).contains(QStringLiteral("CLISTAMP")));
    }
}

// Each signal gets a fresh set of 30 unstamped copies. The run is then stopped partway through,
// and no copy may be left damaged.
TEST_F(RunCommand, KilledOrInterruptedRunsLeaveNoDocumentDamaged) {
    const QStringList paths = manyDocuments(dir, 30);
    const QByteArray original = bytesOf(paths.first());
    for (int signal : {SIGKILL, SIGINT}) {
        SCOPED_TRACE(signal);
        for (const QString& path : paths) {
            // The file is removed and then written again, so no stamped bytes from the previous
            // signal's run remain.
            QFile::remove(path);
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(original);
        }
        QProcess process;
        start(process, withList({QStringLiteral("--no-backup"), QStringLiteral("--jobs"),
                                 QStringLiteral("2"), dir.filePath(QStringLiteral("docs"))}));
        // Interrupt once a few documents are done, while the others are being written.
        QByteArray out;
        // Output is read until three lines, one report per document, have arrived or the run has
        // ended, with each wait capped at 20 seconds.
        while (out.count('\n') < 3 && process.state() != QProcess::NotRunning) {
            process.waitForReadyRead(20000);
            out += process.readAllStandardOutput();
        }
        // The test needs the run still working when the signal lands; a run that already ended
        // proves nothing.
        ASSERT_NE(process.state(), QProcess::NotRunning) << "the run ended before the signal";
        ::kill(static_cast<pid_t>(process.processId()), signal);
        // The output written after the signal is collected too, for the failure message below.
        ASSERT_TRUE(process.waitForFinished(60000));
        out += process.readAllStandardOutput();
        // SIGKILL gives no exit code to check. After SIGINT the tool must end normally with code
        // 130.
        if (signal == SIGINT) {
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit);
            EXPECT_EQ(process.exitCode(), 130) << out.toStdString();
        }
        // At least the three reported documents are stamped, and not all 30, so the signal did cut
        // the run short.
        int stamped = 0;
        expectUnchangedOrStamped(paths, original, stamped);
        EXPECT_GE(stamped, 3);
        EXPECT_LT(stamped, paths.size());
    }
}

// The password is stored in the exported document list instead of being typed. It must never
// appear in the output.
TEST_F(RunCommand, DocumentListSuppliesThePasswords) {
    const QString locked = document(QStringLiteral("qpdf-enc-rc4-128-user-view-owner-master.pdf"),
                                    QStringLiteral("locked.pdf"));
    CPDFDocmentsList list;
    ASSERT_TRUE(AddPdfToList(list, locked));
    // Unlocks entry 0 of the list with the user password "view", so that ExportDocumentList writes
    // the password into "batch.lis".
    ASSERT_TRUE(UnlockDocument(list, 0, QStringLiteral("view")));
    const QString lis = dir.filePath(QStringLiteral("batch.lis"));
    ASSERT_TRUE(ExportDocumentList(list, lis));
    const Result r =
        run(withList({QStringLiteral("--no-backup"), QStringLiteral("--documents"), lis}));
    EXPECT_EQ(r.exitCode, 0) << r.out.toStdString() << r.err.toStdString();
    EXPECT_FALSE(r.out.contains(QStringLiteral("view")) || r.err.contains(QStringLiteral("view")));
    EXPECT_TRUE(
        test::pdfText(locked, 1, 1, QStringLiteral("view")).contains(QStringLiteral("CLISTAMP")));
    // The stamped file still needs its password: pdfPageCount gives -1 without one.
    EXPECT_EQ(test::pdfPageCount(locked), -1);  // still needs its password
}

// On a terminal the files are looked at before the run, and a protected one is asked for; the
// folder run without a terminal above fails it with "102" instead.
TEST_F(RunCommand, OnATerminalAProtectedFileIsAskedForBeforeTheRun) {
    // Unlike the runs above, this one has a terminal. "openpassword\n" is typed as its input, and
    // the screen it shows is captured.
    const QString plain =
        document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("a.pdf"));
    const QString locked = document(QStringLiteral("pysample-libreoffice-writer-password.pdf"),
                                    QStringLiteral("b.pdf"));
    const test::TerminalRun r = test::runCliOnTerminal(
        withList({QStringLiteral("--no-backup"), QStringLiteral("--jobs"), QStringLiteral("2"),
                  dir.filePath(QStringLiteral("docs"))}),
        "openpassword\n",
        {QStringLiteral("HOME=") + dir.filePath(QStringLiteral("home")),
         QStringLiteral("XDG_CONFIG_HOME=") + dir.filePath(QStringLiteral("home/.config")),
         QStringLiteral("QT_QPA_PLATFORM=offscreen")});
    EXPECT_EQ(r.exitCode, 0) << r.screen.toStdString();
    // Only b.pdf is protected, so exactly one prompt appears, before the run stamps both files.
    EXPECT_EQ(r.screen.count("Password for "), 1) << r.screen.toStdString();
    EXPECT_TRUE(r.screen.contains("Password for b.pdf: "));
    EXPECT_TRUE(r.screen.contains("2 succeeded, 0 failed")) << r.screen.toStdString();
    EXPECT_TRUE(test::pdfText(plain).contains(QStringLiteral("CLISTAMP")));
    EXPECT_TRUE(test::pdfText(locked, 1, 1, QStringLiteral("openpassword"))
                    .contains(QStringLiteral("CLISTAMP")));
}

// Both runs use save-as into "out/" so the sources stay unstamped and can be found again by the
// second search.
TEST_F(RunCommand, FolderSearchFollowsRecursiveAndFilter) {
    QDir().mkpath(dir.filePath(QStringLiteral("docs/sub")));
    document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("a.pdf"));
    document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("b.pdf"));
    document(QStringLiteral("pysample-minimal-document.pdf"), QStringLiteral("sub/b2.pdf"));
    const QString docs = dir.filePath(QStringLiteral("docs"));
    // Takes the document name, the text before the first ':', from each success line, in the order
    // the report gives them.
    auto names = [](const QString& out) {
        QStringList found;
        for (const QString& line : out.split(QLatin1Char('\n'))) {
            if (line.contains(QStringLiteral(": Succeeded")))
                found << line.section(QLatin1Char(':'), 0, 0);
        }
        return found;
    };
    const QString out = dir.filePath(QStringLiteral("out/"));
    const QStringList saveAs{QStringLiteral("--mode"), QStringLiteral("save-as"),
                             QStringLiteral("--output"), out, QStringLiteral("--no-backup")};
    // Without --recursive, "sub/b2.pdf" is not searched.
    EXPECT_EQ(names(run(withList(saveAs + QStringList{docs})).out),
              (QStringList{QStringLiteral("a.pdf"), QStringLiteral("b.pdf")}));
    // With --recursive and the filter "b*", the subfolder is searched and a.pdf is left out.
    EXPECT_EQ(names(run(withList(saveAs + QStringList{QStringLiteral("--recursive"),
                                                      QStringLiteral("--filter"),
                                                      QStringLiteral("b*"), docs}))
                        .out),
              (QStringList{QStringLiteral("b.pdf"), QStringLiteral("b2.pdf")}));
}

}  // namespace
}  // namespace vellora
