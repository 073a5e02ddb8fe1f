#include <gtest/gtest.h>

#include "engine/output_names.h"
#include "engine/run_targets.h"

namespace vellora {
namespace {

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
        {"one document listed twice",
         beside,
         {"/x/r.pdf", "/x/r.pdf"},
         {"/x/r.BAK.pdf", "/x/r.BAK(1).pdf"}},
        {"a document named like another's backup",
         beside,
         {"/x/r.BAK.pdf", "/x/r.pdf"},
         {"/x/r.BAK.BAK.pdf", "/x/r.BAK(1).pdf"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(backups(planRunTargets(docs(c.documents), c.parameters)), c.backups);
    }
}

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

// A document that reads a file an earlier document saves must wait for that save.
TEST(RunTargets, ADocumentListedAgainReadsTheLastSaveOfItsFile) {
    RunParameters inPlace;
    RunParameters asFolder;
    asFolder.mode = RunMode::SaveAs;
    asFolder.saveAsFolder = "/out";
    RunParameters printing;
    printing.mode = RunMode::Print;
    struct Case {
        const char* what;
        const RunParameters& parameters;
        QStringList documents;
        std::vector<int> readsOutputOf;
    } const cases[] = {
        {"listed three times, saved in place",
         inPlace,
         {"/a/r.pdf", "/b/s.pdf", "/A/R.PDF", "/a/r.pdf"},
         {-1, -1, 0, 2}},
        {"saved elsewhere", asFolder, {"/a/r.pdf", "/a/r.pdf"}, {-1, -1}},
        {"an output that is a later document's original",
         asFolder,
         {"/a/x.pdf", "/out/x.pdf"},
         {-1, -1}},
        {"only printed", printing, {"/a/r.pdf", "/a/r.pdf"}, {-1, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<int> reads;
        for (const DocumentTargets& t : planRunTargets(docs(c.documents), c.parameters)) {
            reads.push_back(t.readsOutputOf);
        }
        EXPECT_EQ(reads, c.readsOutputOf);
    }
}

TEST(RunTargets, BackupsOnlyWhenAskedAndWithAPlace) {
    RunParameters p;
    p.settings.SetGlblBkFile = 0;
    const auto none = planRunTargets(docs({"/x/a.pdf"}), p);
    EXPECT_FALSE(none[0].backUp);
    p.settings.SetGlblBkFile = 1;
    p.settings.SetGlBkRadio = 1;
    p.settings.SetGlPagePath = "  ";
    const auto nowhere = planRunTargets(docs({"/x/a.pdf"}), p);
    EXPECT_TRUE(nowhere[0].backUp);
    EXPECT_TRUE(nowhere[0].backupPath.isEmpty());
}

TEST(BackupNames, Numbered) {
    EXPECT_EQ(numberedPath("/bk/r.pdf", 1), "/bk/r(1).pdf");
    EXPECT_EQ(numberedPath("/x/r.BAK.pdf", 12), "/x/r.BAK(12).pdf");
    EXPECT_EQ(numberedPath("/x.d/notes", 2), "/x.d/notes(2)");
    EXPECT_EQ(numberedPath("/x/.pdf", 1), "/x/.pdf(1)");
}

}  // namespace
}  // namespace vellora
