/*
 * Checks the atomic_file helpers in a fresh temporary directory: writeFileAtomically,
 * copyToNewFile, writeFilePending, isTemporaryFileName and removeStaleTemporaryFiles. The
 * fixture's write helper drives writeFileAtomically with a callback that writes given bytes.
 * Results are checked through stat for permission bits and group, and through directory listings
 * for leftover files. One test sets the umask and puts it back.
 */
#include "pdflib/atomic_file.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

// Files written beside their targets: whose permissions they take, what they never replace, and
// how what a killed writer left is recognised and cleared.
namespace vellora {
namespace {

// Only what the tests compare: the permission bits and the owning group.
struct FileStatus {
    mode_t mode = 0;
    gid_t group = 0;
};

FileStatus statusOf(const QString& path) {
    // Zero-initialised, so after a failed stat the status reads as mode 0 and group 0, and the
    // comparisons fail too.
    struct stat s {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &s), 0) << path.toStdString();
    // Masking with 07777 drops the file-type bits, so a regular file's 0100600 becomes 0600.
    return {mode_t(s.st_mode & 07777), s.st_gid};
}

void writeText(const QString& path, const QByteArray& text) {
    QFile file(path);
    // Truncate, so writing over an existing file leaves only the new text.
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    // An unreadable or missing file gives an empty array, so comparisons fail instead of stopping
    // the test.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A group the process may give its files other than its own: any for a privileged process,
// else one it belongs to besides its own. 0 when there is none.
gid_t anotherGroup() {
    // A process running as root may give a file any group, so a fixed id serves.
    if (::geteuid() == 0) return 65534;
    gid_t groups[64];
    // getgroups returns -1 on error, including when the process has more than 64 groups. The loop
    // then does not run and 0 is returned.
    const int count = ::getgroups(64, groups);
    for (int i = 0; i < count; ++i) {
        // The effective group is skipped, since new files get it anyway and it would prove
        // nothing.
        if (groups[i] != ::getegid()) return groups[i];
    }
    return 0;
}

class PendingFileTest : public ::testing::Test {
  protected:
    QString path(const QString& name) const { return m_dir.filePath(name); }
    QStringList files() const {
        // Hidden is included so dot-prefixed names, like the temporary names below, are listed.
        // Sorting by name gives a fixed order for comparisons with an expected list.
        return QDir(m_dir.path()).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    }
    bool write(const QString& target, const QByteArray& text, QString& error,
               const PendingFileOptions& options = {}) {
        return writeFileAtomically(
            target,
            [&text](std::FILE* file, QString&) {
                // Success only when every byte was written. The error string is left untouched.
                return std::fwrite(text.constData(), 1, size_t(text.size()), file) ==
                       size_t(text.size());
            },
            error, options);
    }
    QTemporaryDir m_dir;
};

// The original is made 0600 and, where possible, given another group. A umask of 0022 would by
// itself give new files 0644. So a 0600 result shows the mode was taken from the original.
TEST_F(PendingFileTest, NewFilesTakeThePermissionsAndGroupOfTheOriginal) {
    const QString original = path(QStringLiteral("private.pdf"));
    writeText(original, "original");
    ASSERT_EQ(::chmod(QFile::encodeName(original).constData(), 0600), 0);
    const gid_t group = anotherGroup();
    // 0 means no usable group was found, and the group checks are skipped.
    if (group != 0) {
        ASSERT_EQ(::chown(QFile::encodeName(original).constData(), uid_t(-1), group), 0);
    }
    const mode_t umaskWas = ::umask(0022);

    // The copy, a new output and a file written over a world-readable one all stay private.
    QString error;
    ASSERT_TRUE(copyToNewFile(original, path(QStringLiteral("private.BAK.pdf")), error))
        << error.toStdString();
    PendingFileOptions fromOriginal;
    fromOriginal.permissionsFrom = original;
    // A new file takes the original's mode and group through permissionsFrom.
    ASSERT_TRUE(write(path(QStringLiteral("out.pdf")), "stamped", error, fromOriginal));
    const QString open = path(QStringLiteral("open.pdf"));
    writeText(open, "old");
    ASSERT_EQ(::chmod(QFile::encodeName(open).constData(), 0644), 0);
    // open.pdf exists with 0644. Written with the same options, it ends up 0600, not with its own
    // looser mode.
    ASSERT_TRUE(write(open, "stamped", error, fromOriginal));
    // In place, the file keeps its own.
    ASSERT_TRUE(write(original, "stamped", error));
    ::umask(umaskWas);

    // All four files are expected to be 0600, and in the original's group when one was set.
    for (const char* name : {"private.BAK.pdf", "out.pdf", "open.pdf", "private.pdf"}) {
        SCOPED_TRACE(name);
        const FileStatus status = statusOf(path(QString::fromUtf8(name)));
        EXPECT_EQ(status.mode, mode_t(0600));
        if (group != 0) {
            EXPECT_EQ(status.group, group);
        }
    }
    // The backup holds the text the original had before it was overwritten in place.
    EXPECT_EQ(fileBytes(path(QStringLiteral("private.BAK.pdf"))), QByteArray("original"));
}

// The target already exists. The copy must fail, name the target in its error, leave its bytes
// alone and leave no other file in the directory.
TEST_F(PendingFileTest, ACopyToANewFileNeverReplacesOne) {
    const QString source = path(QStringLiteral("a.pdf"));
    const QString backup = path(QStringLiteral("a.BAK.pdf"));
    writeText(source, "stamped once");
    writeText(backup, "the only original");
    QString error;
    EXPECT_FALSE(copyToNewFile(source, backup, error));
    EXPECT_TRUE(error.contains(QStringLiteral("a.BAK.pdf"))) << error.toStdString();
    EXPECT_EQ(fileBytes(backup), QByteArray("the only original"));
    EXPECT_EQ(files(), (QStringList{QStringLiteral("a.BAK.pdf"), QStringLiteral("a.pdf")}));
}

// A pending write must be recognised as ours and removed only when older than the cutoff.
// Lookalike names, a directory and a symbolic link must all be left alone.
TEST_F(PendingFileTest, OnlyStaleTemporaryFilesOfOurOwnAreRemoved) {
    // A pending file is recognised as one of ours, even for a very long name.
    const QString longName = QString(250, QLatin1Char('n')) + QStringLiteral(".pdf");
    QString error;
    // The callback writes nothing and succeeds. The result stays pending, so the only file present
    // is the temporary one.
    PendingFile pending = writeFilePending(
        path(longName), [](std::FILE*, QString&) { return true; }, error);
    ASSERT_TRUE(pending.isPending()) << error.toStdString();
    ASSERT_EQ(files().size(), 1);
    EXPECT_TRUE(isTemporaryFileName(files().first())) << files().first().toStdString();
    // runStart is a minute ahead of now, so runStart - 120 s is a minute ago. The just-written
    // file is newer than that cutoff and stays. It is older than runStart, so the second call
    // removes it and reports one removal.
    const QDateTime runStart = QDateTime::currentDateTime().addSecs(60);
    EXPECT_EQ(removeStaleTemporaryFiles(m_dir.path(), runStart.addSecs(-120)), 0);  // newer
    EXPECT_EQ(removeStaleTemporaryFiles(m_dir.path(), runStart), 1);
    EXPECT_TRUE(files().isEmpty());

    // Each name differs from the temporary pattern: no leading dot and name, no random part, no
    // suffix, or a plain name.
    const QStringList notOurs{QStringLiteral(".a.pdf.Ab12Cd"), QStringLiteral("a.vellora-part"),
                              QStringLiteral(".vellora-part"), QStringLiteral("a.pdf")};
    for (const QString& name : notOurs) writeText(path(name), "kept");
    // A directory and a link can carry a fully matching name and must still not be removed.
    ASSERT_TRUE(QDir().mkdir(path(QStringLiteral(".a.pdf.Ab12Cd.vellora-part"))));
    ASSERT_TRUE(QFile::link(path(QStringLiteral("a.pdf")),
                            path(QStringLiteral(".b.pdf.Ab12Cd.vellora-part"))));
    EXPECT_EQ(removeStaleTemporaryFiles(m_dir.path(), runStart), 0);
    // The link's target survives, so removal did not follow the link.
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("a.pdf"))));
    // Four files plus the link, which QDir::Files lists. The directory is not counted.
    EXPECT_EQ(files().size(), notOurs.size() + 1);
}

}  // namespace
}  // namespace vellora
