/*
 * Checks how planRunTargets gives each listed document its backup path, output path and duplicate
 * index. A name held by another document of the run, by a target planned earlier or by a file
 * already on disk makes the target take the next number. A file reached again through another path
 * or a link is marked as a duplicate of its first entry and gets no targets. The helpers build the
 * document list from paths and pull one column out of the plan, so each case compares whole lists
 * at once.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

#include "engine/output_names.h"
#include "engine/run_targets.h"

namespace vellora {
namespace {

// FileName is the text after the last slash, or the whole string when there is none; FileIsLock is
// set to 1 for every record the tests build.
CPDFDocmentsData doc(const QString& path) {
    CPDFDocmentsData d;
    d.FilePath = path;
    d.FileName = path.section(QLatin1Char('/'), -1);
    d.FileIsLock = 1;
    return d;
}

CPDFDocmentsList docs(const QStringList& paths) {
    CPDFDocmentsList list;
    for (const QString& p : paths) list.append(doc(p));
    return list;
}

// Keeps plan order, so each expected list lines up index by index with its documents; an entry
// with no backup contributes an empty string.
QStringList backups(const std::vector<DocumentTargets>& targets) {
    QStringList paths;
    for (const DocumentTargets& t : targets) paths.append(t.backupPath);
    return paths;
}

QStringList outputs(const std::vector<DocumentTargets>& targets) {
    QStringList paths;
    for (const DocumentTargets& t : targets) paths.append(t.outputPath);
    return paths;
}

TEST(RunTargets, NoBackupReplacesAnotherDocumentsBackupOrOriginal) {
    RunParameters inFolder;
    inFolder.settings.SetGlBkRadio = 1;
    inFolder.settings.SetGlPagePath = "/bk";
    RunParameters beside;
    // parameters is a reference to one of the locals above, which outlive the loop that reads the
    // cases.
    struct Case {
        const char* what;
        const RunParameters& parameters;
        QStringList documents;
        QStringList backups;
    } const cases[] = {
        {"same name in two folders",
         inFolder,
         {"/x1/r.pdf", "/x2/r.pdf", "/x3/R.PDF", "/x4/s.pdf"},
         {"/bk/r.pdf", "/bk/r(1).pdf", "/bk/R(2).PDF", "/bk/s.pdf"}},
        {"backup folder holding a document of the run",
         inFolder,
         {"/bk/r.pdf", "/x/r.pdf"},
         {"/bk/r(1).pdf", "/bk/r(2).pdf"}},
        {"one document listed twice: the second entry has none",
         beside,
         {"/x/r.pdf", "/x/r.pdf"},
         {"/x/r.BAK.pdf", ""}},
        {"a document named like another's backup",
         beside,
         {"/x/r.BAK.pdf", "/x/r.pdf"},
         {"/x/r.BAK.BAK.pdf", "/x/r.BAK(1).pdf"}},
    };
    // In the first case names compare without case: for "/x3/R.PDF" both "r.pdf" and "r(1).pdf" in
    // /bk are already taken, so it gets the number 2, yet keeps its own spelling "R(2).PDF". In
    // the last case "/x/r.BAK.pdf" is itself a document, so the backup of "/x/r.pdf" cannot take
    // that name and becomes "r.BAK(1).pdf".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(backups(planRunTargets(docs(c.documents), c.parameters)), c.backups);
    }
}

// With saveAsPath set, each output is named after that file with the document's base name in
// parentheses, as in "m(a).pdf". Because "a.PDF" collides with "a.pdf" regardless of case, it gets
// "(1)" appended. In the third case "/out/x(1).pdf" is a document whose output lands on itself, so
// "/c/x.pdf" cannot use that name and takes "x(1)(1)".
TEST(RunTargets, NoTwoDocumentsSaveTheSameOutput) {
    RunParameters asFile;
    asFile.mode = RunMode::SaveAs;
    asFile.saveAsPath = "/out/m.pdf";
    RunParameters asFolder;
    asFolder.mode = RunMode::SaveAs;
    asFolder.saveAsFolder = "/out";
    RunParameters inPlace;
    struct Case {
        const char* what;
        const RunParameters& parameters;
        QStringList documents;
        QStringList outputs;
    } const cases[] = {
        {"names that differ in case only",
         asFile,
         {"/a/a.pdf", "/b/a.PDF", "/c/b.pdf"},
         {"/out/m(a).pdf", "/out/m(a)(1).pdf", "/out/m(b).pdf"}},
        {"names that differ in case only, into a folder",
         asFolder,
         {"/a/a.pdf", "/b/a.PDF"},
         {"/out/a.pdf", "/out/a(1).PDF"}},
        {"an output that would replace another document",
         asFolder,
         {"/a/x.pdf", "/c/x.pdf", "/out/x(1).pdf"},
         {"/out/x(0).pdf", "/out/x(1)(1).pdf", "/out/x(1).pdf"}},
        // A document may go onto its own original, as saving in place does.
        {"saving in place", inPlace, {"/a/a.pdf", "/b/a.pdf"}, {"/a/a.pdf", "/b/a.pdf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(outputs(planRunTargets(docs(c.documents), c.parameters)), c.outputs);
    }
}

// One file is stamped once, whatever path or link lists it again.
TEST(RunTargets, AFileListedAgainIsADuplicateOfItsFirstEntry) {
    // Real files are needed because identity is settled on disk. A symbolic link, a hard link and
    // a path with "." and ".." segments all reach r.
    QTemporaryDir dir;
    const QString r = dir.filePath(QStringLiteral("r.pdf"));
    const QString s = dir.filePath(QStringLiteral("s.pdf"));
    for (const QString& file : {r, s}) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString link = dir.filePath(QStringLiteral("link.pdf"));
    const QString hard = dir.filePath(QStringLiteral("hard.pdf"));
    ASSERT_TRUE(QFile::link(r, link));
    // ::link makes a POSIX hard link and returns 0 on success.
    ASSERT_EQ(::link(QFile::encodeName(r).constData(), QFile::encodeName(hard).constData()), 0);
    const QString spelled = dir.path() + QStringLiteral("/./sub/../r.pdf");
    // The "sub" folder must exist before planning so that "sub/.." in the spelled path resolves.
    QDir(dir.path()).mkdir(QStringLiteral("sub"));
    RunParameters asFolder;
    asFolder.mode = RunMode::SaveAs;
    asFolder.saveAsFolder = dir.filePath(QStringLiteral("out"));
    // Planning in place with default parameters and saving into a folder must both give the same
    // duplicate indexes.
    for (const RunParameters& p : {RunParameters(), asFolder}) {
        const auto targets = planRunTargets(docs({r, s, link, spelled, hard, s}), p);
        std::vector<int> duplicateOf;
        for (const DocumentTargets& t : targets) duplicateOf.push_back(t.duplicateOf);
        // -1 marks a first entry; the three other routes to r point at index 0, and the second s
        // points at index 1.
        EXPECT_EQ(duplicateOf, (std::vector<int>{-1, -1, 0, 0, 0, 1}));
        for (size_t i = 2; i < targets.size(); ++i) {
            EXPECT_TRUE(targets[i].backupPath.isEmpty());
            EXPECT_TRUE(targets[i].outputPath.isEmpty());
        }
    }
}

// A backup on the disk is the only copy of an original: a new one takes the next free name.
TEST(RunTargets, BackupsLeftByEarlierRunsAreNeverReplaced) {
    QTemporaryDir dir;
    const QString r = dir.filePath(QStringLiteral("r.pdf"));
    // The bk folder must exist before "bk/r.pdf" can be opened for writing.
    for (const char* name : {"r.pdf", "r.BAK.pdf", "r.BAK(1).pdf", "bk/r.pdf"}) {
        QDir(dir.path()).mkpath(QStringLiteral("bk"));
        QFile f(dir.filePath(QString::fromUtf8(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // A dangling link holds its name as well.
    ASSERT_TRUE(QFile::link(dir.filePath(QStringLiteral("gone")),
                            dir.filePath(QStringLiteral("bk/r(1).pdf"))));
    RunParameters beside;
    // "r.BAK.pdf" and "r.BAK(1).pdf" are both on disk, so the number 2 is the first free one.
    EXPECT_EQ(backups(planRunTargets(docs({r}), beside)),
              QStringList{dir.filePath(QStringLiteral("r.BAK(2).pdf"))});
    RunParameters inFolder;
    inFolder.settings.SetGlBkRadio = 1;
    inFolder.settings.SetGlPagePath = dir.filePath(QStringLiteral("bk"));
    // "bk/r.pdf" is a file and "bk/r(1).pdf" is a dangling link, so both names count as taken.
    EXPECT_EQ(backups(planRunTargets(docs({r}), inFolder)),
              QStringList{dir.filePath(QStringLiteral("bk/r(2).pdf"))});
}

TEST(RunTargets, BackupsOnlyWhenAskedAndWithAPlace) {
    RunParameters p;
    p.settings.SetGlblBkFile = 0;
    // With SetGlblBkFile at 0, no backup is planned at all.
    const auto none = planRunTargets(docs({"/x/a.pdf"}), p);
    EXPECT_FALSE(none[0].backUp);
    p.settings.SetGlblBkFile = 1;
    p.settings.SetGlBkRadio = 1;
    // A folder given only as spaces counts as no place: backUp stays true, but no path is planned.
    p.settings.SetGlPagePath = "  ";
    const auto nowhere = planRunTargets(docs({"/x/a.pdf"}), p);
    EXPECT_TRUE(nowhere[0].backUp);
    EXPECT_TRUE(nowhere[0].backupPath.isEmpty());
}

TEST(BackupNames, Numbered) {
    // The number goes before the last extension of the name only. In "/x.d/notes" the dot belongs
    // to the folder, so "(2)" goes at the end. "/x/.pdf" is treated as having no extension.
    EXPECT_EQ(numberedPath("/bk/r.pdf", 1), "/bk/r(1).pdf");
    EXPECT_EQ(numberedPath("/x/r.BAK.pdf", 12), "/x/r.BAK(12).pdf");
    EXPECT_EQ(numberedPath("/x.d/notes", 2), "/x.d/notes(2)");
    EXPECT_EQ(numberedPath("/x/.pdf", 1), "/x/.pdf(1)");
}

}  // namespace
}  // namespace vellora
