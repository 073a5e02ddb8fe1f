/*
 * Installs the build tree into a temporary prefix and also packs it as a Debian package, then
 * checks what a user would get. Checks cover the installed files, the desktop entry, the help
 * output and guide PDF, the man page and the systemd user unit. They also start the GUI program on
 * a private X server and end it with SIGTERM. run wraps each external tool with merged output and
 * a time limit. PrivateDisplay owns an Xvfb process for the lifetime of one check. checkWatchUnit
 * and startsAndSavesAtSessionEnd are shared by both tests and run on the unpacked files after the
 * install or pack step.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>

#include "support/test_paths.h"

namespace {

// exitCode stays -1 when the tool timed out or crashed, so any check expecting 0 fails in those
// cases too.
struct Ran {
    int exitCode = -1;
    QString output;
};

Ran run(const QString& program, const QStringList& args, const QString& directory = {},
        int timeoutMs = 300000) {
    QProcess process;
    // With merged channels the tool's stderr goes into output, which the assertions print on
    // failure.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!directory.isEmpty()) process.setWorkingDirectory(directory);
    process.start(program, args);
    Ran ran;
    // A hung tool is killed and waited for, so it has ended before process is destroyed. The
    // output then only names the program.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        ran.output = QStringLiteral("timed out: ") + program;
        return ran;
    }
    ran.output = QString::fromLocal8Bit(process.readAll());
    // After a crash exitCode has no meaning, so CrashExit is folded into -1.
    ran.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    return ran;
}

// A private X server for one test, on a display number it chooses itself.
class PrivateDisplay {
  public:
    PrivateDisplay() {
        // With -displayfd 1, Xvfb picks a free display itself and writes its number on standard
        // output once ready. For example a line "99" becomes ":99". -nolisten tcp keeps it to
        // local connections.
        m_server.start(
            QStringLiteral("Xvfb"),
            {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"),
             QStringLiteral("0"), QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"),
             QStringLiteral("tcp")});
        // If nothing arrives within 30 s, m_display stays empty, and callers assert on that.
        if (m_server.waitForReadyRead(30000)) {
            m_display = QLatin1Char(':') + QString::fromLatin1(m_server.readLine()).trimmed();
        }
    }
    ~PrivateDisplay() {
        // terminate sends SIGTERM, and the wait lets Xvfb exit before m_server is destroyed.
        m_server.terminate();
        m_server.waitForFinished(10000);
    }
    QString display() const { return m_display; }

  private:
    QProcess m_server;
    QString m_display;
};

// Starts an installed `vellora` on a private X server with the sample library in a data folder of
// its own and the demo document on its command line, lets it run, then ends it as the session's
// end does (SIGTERM). The library and the settings it saves then show that it started, loaded
// the library and kept running its event loop.
void startsAndSavesAtSessionEnd(const QString& program, const QString& demoPdf) {
    PrivateDisplay x;
    ASSERT_FALSE(x.display().isEmpty()) << "Xvfb did not start";
    QTemporaryDir data;
    // The sample list becomes the data folder's RunVar.ini, so the program starts with that
    // library. FileCount is later checked against it.
    ASSERT_TRUE(QFile::copy(vellora::test::sourceFile("examples/sample-watermarks.wlis"),
                            data.filePath("RunVar.ini")));

    QProcess app;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("DISPLAY"), x.display());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Leak reports at exit would change a sanitized build's exit code, so they are turned off and
    // the code reflects the run alone.
    env.insert(QStringLiteral("ASAN_OPTIONS"), QStringLiteral("detect_leaks=0"));
    app.setProcessEnvironment(env);
    // Forwarded channels send the program's output straight to the test's own, so no unread pipe
    // can fill and block it.
    app.setProcessChannelMode(QProcess::ForwardedChannels);
    app.start(program, {QStringLiteral("--data-folder"), data.path(), demoPdf});
    ASSERT_TRUE(app.waitForStarted(30000));
    // Polls every 100 ms, up to 600 times (60 s), until the program has made Watermark_Images in
    // its data folder.
    for (int i = 0; i < 600 && !QFileInfo(data.filePath("Watermark_Images")).isDir(); ++i) {
        QThread::msleep(100);
    }
    ASSERT_TRUE(QFileInfo(data.filePath("Watermark_Images")).isDir()) << "no data folder made";
    // After two more seconds the program must still be running, so an exit of its own is told
    // apart from the SIGTERM below.
    QThread::msleep(2000);
    ASSERT_EQ(app.state(), QProcess::Running) << "the program ended by itself";
    // terminate sends SIGTERM. NormalExit with code 0 shows the program caught the signal and quit
    // itself rather than being killed by it.
    app.terminate();
    ASSERT_TRUE(app.waitForFinished(60000));
    EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(app.exitCode(), 0);

    QFile saved(data.filePath("RunVar.ini"));
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(saved.readAll());
    EXPECT_TRUE(text.contains("[Setting]")) << "the settings were not saved at the session's end";
    EXPECT_TRUE(text.contains("FileCount=5")) << text.left(400).toStdString();
}

// The systemd user unit that watches the hot directories starts the installed vellora-cli, ends
// it as the program expects, and passes systemd's own check (when `cliRuns`: the program must be
// where the unit says).
void checkWatchUnit(const QString& unitPath, const QString& cli, bool cliRuns) {
    QFile unit(unitPath);
    ASSERT_TRUE(unit.open(QIODevice::ReadOnly)) << unitPath.toStdString();
    const QString text = QString::fromUtf8(unit.readAll());
    // Each required line must stand whole between newlines, so a longer ExecStart or a
    // commented-out copy does not match. The last one needs a trailing newline too.
    for (const QString& line :
         {"ExecStart=" + cli + " watch", QStringLiteral("Restart=on-failure"),
          QStringLiteral("KillSignal=SIGTERM"), QStringLiteral("WantedBy=default.target")}) {
        EXPECT_TRUE(text.contains(QLatin1Char('\n') + line + QLatin1Char('\n')))
            << line.toStdString() << "\n"
            << text.toStdString();
    }
    // The packaged unit names /usr/bin/vellora-cli, where the program is not installed for this
    // test, so systemd's check is skipped.
    if (!cliRuns) return;
    QTemporaryDir runtime;  // a user manager's runtime folder, which the check asks for
    QProcess verify;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // systemd-analyze --user looks for a runtime folder, so a fresh temporary one is given.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    verify.setProcessEnvironment(env);
    verify.setProcessChannelMode(QProcess::MergedChannels);
    verify.start(QStringLiteral("systemd-analyze"), {"verify", "--user", unitPath});
    ASSERT_TRUE(verify.waitForFinished(60000));
    const QString said = QString::fromLocal8Bit(verify.readAll());
    EXPECT_EQ(verify.exitCode(), 0) << said.toStdString();
    // Exit code 0 alone would let warnings through, so any output at all fails the check.
    EXPECT_TRUE(said.trimmed().isEmpty()) << said.toStdString();  // warnings too
}

// The build tree both tests install or pack from, given as a compile definition.
const QString kBuildDir = QStringLiteral(VELLORA_BUILD_DIR);

}  // namespace

TEST(Installation, IntoAPrefixGivesAProgramThatStarts) {
    QTemporaryDir prefix;
    // cmake --install copies the build into the temporary prefix, so nothing goes into the
    // system's own folders.
    const Ran install = run(QStringLiteral(VELLORA_CMAKE_COMMAND),
                            {"--install", kBuildDir, "--prefix", prefix.path()});
    ASSERT_EQ(install.exitCode, 0) << install.output.toStdString();

    const QDir root(prefix.path());
    for (const char* file :
         {"bin/vellora", "bin/vellora-cli", "share/vellora/help.pdf", "share/vellora/demo.pdf",
          "share/applications/vellora.desktop", "share/icons/hicolor/scalable/apps/vellora.svg",
          "share/man/man1/vellora-cli.1.gz", "lib/systemd/user/vellora-watch.service",
          "share/vellora/slurm/vellora-array.sbatch"}) {
        EXPECT_TRUE(QFileInfo(root.filePath(file)).isFile()) << file;
    }
    checkWatchUnit(root.filePath("lib/systemd/user/vellora-watch.service"),
                   root.filePath("bin/vellora-cli"), true);

    const Ran validate = run(QStringLiteral("desktop-file-validate"),
                             {root.filePath("share/applications/vellora.desktop")});
    EXPECT_EQ(validate.exitCode, 0) << validate.output.toStdString();

    // The installed program finds its guide in the prefix, and the guide is a real document.
    const Ran help = run(root.filePath("bin/vellora"), {"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.output.contains("User guide: " + root.filePath("share/vellora/help.pdf")))
        << help.output.toStdString();
    // Given "-", pdftotext writes the text to standard output, where run collects it.
    const Ran guide = run(QStringLiteral("pdftotext"),
                          {root.filePath("share/vellora/help.pdf"), QStringLiteral("-")});
    EXPECT_TRUE(guide.output.contains("Vellora User Guide"))
        << guide.output.left(200).toStdString();
    const Ran manual =
        run(QStringLiteral("man"), {"-l", root.filePath("share/man/man1/vellora-cli.1.gz")});
    EXPECT_TRUE(manual.output.contains("VELLORA-CLI")) << manual.output.left(300).toStdString();

    startsAndSavesAtSessionEnd(root.filePath("bin/vellora"),
                               root.filePath("share/vellora/demo.pdf"));
}

TEST(Installation, TheDebianPackageHoldsAProgramThatStarts) {
    QTemporaryDir work;
    // cpack runs inside work so its scratch files stay in the temporary folder, and -B puts the
    // package under out.
    const Ran pack =
        run(QStringLiteral("cpack"),
            {"-G", "DEB", "--config", kBuildDir + "/CPackConfig.cmake", "-B", work.filePath("out")},
            work.path());
    ASSERT_EQ(pack.exitCode, 0) << pack.output.toStdString();
    const QStringList packages = QDir(work.filePath("out")).entryList({"vellora_*.deb"});
    // Exactly one vellora_*.deb must exist, so the package taken below is unambiguous.
    ASSERT_EQ(packages.size(), 1) << pack.output.toStdString();
    const QString deb = work.filePath("out/" + packages.first());

    // dpkg-deb -f prints only the Package and Depends fields, which the checks below search.
    const Ran fields = run(QStringLiteral("dpkg-deb"), {"-f", deb, "Package", "Depends"});
    EXPECT_TRUE(fields.output.contains("Package: vellora")) << fields.output.toStdString();
    for (const char* needed : {"libqt6widgets6", "libqpdf", "libcups2", "qt6-qpa-plugins"}) {
        EXPECT_TRUE(fields.output.contains(needed)) << needed << "\n"
                                                    << fields.output.toStdString();
    }

    // -x unpacks the files without installing them, so root/usr mirrors what the package would put
    // in /usr.
    const Ran extract = run(QStringLiteral("dpkg-deb"), {"-x", deb, work.filePath("root")});
    ASSERT_EQ(extract.exitCode, 0) << extract.output.toStdString();
    const QDir root(work.filePath("root/usr"));
    EXPECT_TRUE(QFileInfo(root.filePath("share/applications/vellora.desktop")).isFile());
    // Where the package puts the program once installed.
    checkWatchUnit(root.filePath("lib/systemd/user/vellora-watch.service"),
                   QStringLiteral("/usr/bin/vellora-cli"), false);
    // The program runs from the unpacked tree, so this also checks it can start from a folder
    // other than the one it was built for.
    startsAndSavesAtSessionEnd(root.filePath("bin/vellora"),
                               root.filePath("share/vellora/demo.pdf"));
}
