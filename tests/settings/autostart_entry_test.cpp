/*
 * Tests that the autostart switch writes or removes a desktop entry in a given folder. The tests
 * also check that the Exec value quotes the program path under the Desktop Entry rules and that
 * the default folder follows XDG_CONFIG_HOME. SetAutoRun is called with the folder explicitly, so
 * no test touches the user's real autostart folder.
 */
#include "settings/autostart_entry.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

using namespace vellora;

namespace {

// Returns an empty string when the file cannot be opened, so a missing entry fails the content
// checks instead of aborting the test.
QString readText(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

}  // namespace

TEST(AutostartEntry, OnWritesAnEntryThatRunsTheProgramAndKeepsAnExistingOne) {
    QTemporaryDir dir;
    const QString folder = dir.filePath("config/autostart");  // made when missing
    const QString entry = autostartEntryPath(folder);
    EXPECT_TRUE(entry.endsWith("/ZazArAdoruz.desktop"));

    // The path contains a space, which the Exec value must quote.
    SetAutoRun(true, "/opt/My Tools/vellora", folder);
    const QString text = readText(entry);
    EXPECT_TRUE(text.startsWith("[Desktop Entry]\n"));
    EXPECT_TRUE(text.contains("\nType=Application\n"));
    EXPECT_TRUE(text.contains("\nExec=\"/opt/My Tools/vellora\"\n")) << text.toStdString();

    // On again from another copy of the program: the entry keeps the first path.
    SetAutoRun(true, "/usr/bin/vellora", folder);
    // The bytes are unchanged, so turning autostart on does not rewrite an existing entry.
    EXPECT_EQ(readText(entry), text);

    SetAutoRun(false, "/usr/bin/vellora", folder);
    EXPECT_FALSE(QFile::exists(entry));
    SetAutoRun(false, "/usr/bin/vellora", folder);  // off twice is harmless
    EXPECT_FALSE(QFile::exists(entry));
}

TEST(AutostartEntry, ExecQuotesReservedCharacters) {
    struct Case {
        const char* program;
        const char* exec;
    };
    for (const Case& c :
         {Case{"/usr/bin/vellora", R"("/usr/bin/vellora")"},
          Case{"/home/a b/vellora", R"("/home/a b/vellora")"},
          Case{"/x/$HOME`ls`/v", R"("/x/\\$HOME\\`ls\\`/v")"},
          Case{"/x/say \"hi\"/v", R"("/x/say \\"hi\\"/v")"}, Case{"/x/a\\b/v", R"("/x/a\\\\b/v")"},
          Case{"/x/100%/v", R"("/x/100%%/v")"}}) {
        EXPECT_EQ(desktopExecValue(QString::fromUtf8(c.program)), QString::fromUtf8(c.exec))
            << c.program;
    }
}

TEST(AutostartEntry, TheEntryPassesTheDesktopEntryValidator) {
    const QString validator = QStandardPaths::findExecutable("desktop-file-validate");
    // A missing validator fails the test instead of skipping it.
    ASSERT_FALSE(validator.isEmpty()) << "desktop-file-validate (desktop-file-utils) is missing";
    QTemporaryDir dir;
    SetAutoRun(true, "/home/a b/$odd \"name\"/vellora", dir.path());
    QProcess check;
    check.start(validator, {autostartEntryPath(dir.path())});
    // Waits up to 30 seconds. Exit code 0 means the entry is valid, and on failure the validator's
    // output explains why.
    ASSERT_TRUE(check.waitForFinished(30000));
    EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardOutput().toStdString();
}

// An absolute XDG_CONFIG_HOME is used with "/autostart" appended. A relative value is ignored in
// favour of the home folder's .config.
TEST(AutostartEntry, FolderFollowsXdgConfigHome) {
    const QByteArray old = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", "/tmp/cfg");
    const QString chosen = autostartFolder();
    qputenv("XDG_CONFIG_HOME", "relative/not/allowed");
    const QString fallback = autostartFolder();
    // The previous value is restored before any check runs.
    qputenv("XDG_CONFIG_HOME", old);
    EXPECT_EQ(chosen, "/tmp/cfg/autostart");
    EXPECT_TRUE(fallback.endsWith("/.config/autostart")) << fallback.toStdString();
}
