/*
 * Runs the tool's list command as a separate process and compares what it prints: one
 * tab-separated line per watermark, with its 1-based position, kind, name and whether it is
 * ticked. runList() can point HOME and the config folder at a temporary directory, so the default
 * list is looked up there rather than in the real home. Anything that is not a single readable
 * list file gives exit status 2 and nothing on standard output.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include "support/test_paths.h"

#include "model/file_bytes.h"

using vellora::test::cliPath;
using vellora::test::sourceFile;

namespace {

struct CliResult {
    // Stays -1 when the process did not end normally.
    int exitCode = -1;
    QString out;
    QString err;
};

CliResult runList(const QStringList& args, const QString& home = QString()) {
    QProcess process;
    if (!home.isEmpty()) {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // HOME and XDG_CONFIG_HOME both move, so the child looks for its files only under the
        // given home.
        env.insert("HOME", home);
        env.insert("XDG_CONFIG_HOME", home + "/.config");
        process.setProcessEnvironment(env);
    }
    process.start(cliPath(), QStringList{"list"} + args);
    process.waitForFinished(60000);
    // Waits up to a minute; a crash counts as exit -1, so it can never pass as success.
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()),
            QString::fromUtf8(process.readAllStandardError())};
}

}  // namespace

TEST(ListCommand, PrintsTheFiveKindsOfTheSampleList) {
    const CliResult r = runList({sourceFile("examples/sample-watermarks.wlis")});
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out,
              "1\tText\tConfidential\tticked\n"
              "2\tDynamic\tPrint date\tticked\n"
              "3\tImage\tLogo\tticked\n"
              "4\tPDF\tStamp\tticked\n"
              "5\tShape\tBorder\tticked\n");
}

TEST(ListCommand, MakesDuplicateNamesUniqueAsTheApplicationDoes) {
    QTemporaryDir dir;
    const QString path = dir.filePath("logos.wlis");
    writeBytes(path,
               "[Main]\r\nFileCount=4\r\n"
               "[WatermarkList0]\r\nWMType=2\r\nWMOnCheck=1\r\nWMName=Logo\r\n"
               "[WatermarkList1]\r\nWMType=9\r\nWMName=broken\r\n"
               "[WatermarkList2]\r\nWMType=2\r\nWMOnCheck=0\r\nWMName=Logo\r\n"
               "[WatermarkList3]\r\nWMType=0\r\nWMOnCheck=1\r\nWMName=logo\r\n");
    const CliResult r = runList({path});
    EXPECT_EQ(r.exitCode, 0);
    // WMType 2 reads as Image and 0 as Text, while the WMType 9 entry is dropped and takes no
    // number. The second Logo becomes Logo(1), and logo, which differs only in case, becomes
    // logo(2): names are compared without case and the counter keeps counting.
    EXPECT_EQ(r.out,
              "1\tImage\tLogo\tticked\n"
              "2\tImage\tLogo(1)\tnot ticked\n"
              "3\tText\tlogo(2)\tticked\n");
}

TEST(ListCommand, ReadsTheUsersRunVarIniByDefault) {
    QTemporaryDir home;
    const QString data = home.filePath("Documents/Quenby Software/Watermark");
    ASSERT_TRUE(QDir().mkpath(data));

    // Before RunVar.ini exists, the default lookup fails with exit 2 and names the file it wanted.
    CliResult r = runList({}, home.path());
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_TRUE(r.err.contains("RunVar.ini")) << r.err.toStdString();
    EXPECT_TRUE(r.out.isEmpty());

    // Plain newlines are read as well as the CRLF of the previous test, and the Setting section
    // adds nothing to the listing.
    writeBytes(data + "/RunVar.ini",
               "[Main]\nFileCount=1\n[WatermarkList0]\nWMType=4\nWMOnCheck=0\nWMName=Box\n"
               "[Setting]\nSetGlPos=3\n");
    r = runList({}, home.path());
    EXPECT_EQ(r.exitCode, 0) << r.err.toStdString();
    EXPECT_EQ(r.out, "1\tShape\tBox\tnot ticked\n");
}

TEST(ListCommand, RefusesWhatIsNoListWithExitStatus2) {
    QTemporaryDir dir;
    struct Case {
        const char* what;
        QStringList args;
        const char* message;
    };
    // Each case must give exit 2, a message on standard error and nothing on standard output; two
    // files and an unknown option get the usage text.
    const Case cases[] = {
        {"missing file", {dir.filePath("absent.wlis")}, "absent.wlis"},
        {"a folder", {dir.path()}, "not a file"},
        {"a PDF", {sourceFile("examples/sample-stamp.pdf")}, "not a watermark list"},
        {"two files", {"a.wlis", "b.wlis"}, "Usage"},
        {"unknown option", {"--bogus"}, "Usage"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CliResult r = runList(c.args);
        EXPECT_EQ(r.exitCode, 2);
        EXPECT_TRUE(r.err.contains(c.message)) << r.err.toStdString();
        EXPECT_TRUE(r.out.isEmpty());
    }
    // Help goes to standard output with exit 0, and its usage line shows the optional --json flag
    // and list file.
    const CliResult help = runList({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("vellora-cli list [--json] [LISTFILE]"));
}
