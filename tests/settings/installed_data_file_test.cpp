/*
 * Tests how a data file name is resolved to a path, depending on where the program runs. An
 * installed program looks only in share/vellora under its installation prefix. A program running
 * from its build tree reads the examples folder of the source tree.
 */
#include "settings/installed_data_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "support/test_paths.h"

using namespace vellora;

namespace {

// Creates any missing parent folders and writes a minimal PDF header. It returns false when the
// file cannot be opened or written.
bool touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write("%PDF-1.4\n") > 0;
}

}  // namespace

TEST(InstalledDataFile, FoundInTheShareFolderOfTheInstallationPrefix) {
    QTemporaryDir prefix;
    ASSERT_TRUE(prefix.isValid());
    // The program folder is "bin" under the temporary prefix, so the share folder is found beside
    // it.
    const QString bin = prefix.filePath(QStringLiteral("bin"));
    ASSERT_TRUE(QDir().mkpath(bin));
    const QString demo = prefix.filePath(QStringLiteral("share/vellora/demo.pdf"));
    ASSERT_TRUE(touch(demo));

    EXPECT_EQ(installedDataFile(QStringLiteral("demo.pdf"), bin),
              QFileInfo(demo).absoluteFilePath());
    // An installed program never falls back to the source tree.
    EXPECT_EQ(installedDataFile(QStringLiteral("help.pdf"), bin), QString());
    // The installed layout yields a single folder to search.
    EXPECT_EQ(installedDataFolders(bin).size(), 1);
}

TEST(InstalledDataFile, ProgramInItsBuildTreeReadsTheSourceExamples) {
    // The test program itself runs from the build tree.
    const QString buildDir = QFileInfo(QStringLiteral("/proc/self/exe")).canonicalPath();
    EXPECT_EQ(installedDataFile(QStringLiteral("demo.pdf"), buildDir),
              QFileInfo(test::sourceFile(QStringLiteral("examples/demo.pdf"))).absoluteFilePath());
    EXPECT_EQ(installedDataFile(QStringLiteral("no-such-file.pdf"), buildDir), QString());
}
