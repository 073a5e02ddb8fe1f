/*
 * Tests how a folder search fills the document list. It checks how a typed filter is completed to
 * name PDF files, how the wildcards match, and how PdfFolderSearch walks a tree. The fixture
 * builds a temporary tree that mixes PDFs with text files, a name ending in .bak, a folder whose
 * name ends in .pdf, subfolders whose names differ in case, and a hidden file. Each search result
 * is compared as paths relative to the root. Further tests cover backup names, a link that loops
 * back to the root, stopping through an atomic flag, the error text for a bad root, and adding
 * search results to a list twice.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "documents/add_pdf_to_list.h"
#include "documents/backup_file_name.h"
#include "documents/pdf_folder_search.h"
#include "support/test_paths.h"

namespace vellora {
namespace {

TEST(PdfFilter, TypedFilterIsCompletedToNamePdfFiles) {
    // Empty becomes "*.pdf". A filter already ending in ".pdf", in any case, is kept as it is.
    // Anything else gets ".pdf" appended, even "x.pdf.", because it ends in "." and not in ".pdf".
    const std::pair<const char*, const char*> cases[] = {
        {"", "*.pdf"},
        {"report", "report.pdf"},
        {"a*", "a*.pdf"},
        {"*.txt", "*.txt.pdf"},
        {"*.PDF", "*.PDF"},
        {"invoice-?.pdf", "invoice-?.pdf"},
        {"x.pdf.", "x.pdf..pdf"},
    };
    for (const auto& [typed, completed] : cases) {
        EXPECT_EQ(completePdfFilter(QString::fromUtf8(typed)), QString::fromUtf8(completed))
            << typed;
    }
}

TEST(PdfFilter, StarAndQuestionMarkMatchLikeFileNameWildcards) {
    struct Case {
        const char* name;
        const char* pattern;
        bool matches;
    };
    // Matching is case-blind, non-ASCII letters included, and covers the whole name:
    // "invoice-12.pdf" fails because "?" takes exactly one character. "*" also spans "/", as
    // "sub/x.pdf" shows. "**?" still needs at least one character before ".pdf".
    const Case cases[] = {
        {"report.pdf", "*.pdf", true},      {"REPORT.PDF", "*.pdf", true},
        {"report.pdf.txt", "*.pdf", false}, {"report.pdf", "r?port.pdf", true},
        {"rport.pdf", "r?port.pdf", false}, {"invoice-12.pdf", "invoice-?.pdf", false},
        {"a-b-c.pdf", "a*c*.pdf", true},    {"abcabd.pdf", "*abd.pdf", true},
        {"Übersicht.pdf", "ü*.PDF", true},  {".pdf", "*.pdf", true},
        {"x.pdf", "**?.pdf", true},         {"sub/x.pdf", "*.pdf", true},
        {"x.pdf", "../*.pdf", false},       {"x.pdf", "*/x.pdf", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesWildcard(QString::fromUtf8(c.name), QString::fromUtf8(c.pattern)),
                  c.matches)
            << c.name << " ~ " << c.pattern;
    }
}

// Rebuilds the same tree for every test, so tests that add files to it do not affect each other.
class PdfFolderSearchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // c.txt, notes.pdf.bak and the readme must never be found. folder.pdf is a folder whose
        // name matches the filter: it is to be searched, not listed. .hidden.pdf shows that hidden
        // files are searched too.
        for (const char* file : {"b.pdf", "A.PDF", "c.txt", "notes.pdf.bak", "sub1/x.pdf",
                                 "sub1/readme.txt", "sub2/deeper/y.pdf", "sub2/w.pdf", "Sub0/z.pdf",
                                 "folder.pdf/inner.pdf", ".hidden.pdf"}) {
            const QString path = m_dir.filePath(QString::fromUtf8(file));
            // Creates the parent folders first, because opening a file for writing does not create
            // them.
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            // Opening for writing creates an empty file. The search only looks at names, so the
            // contents do not matter.
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
    }
    QStringList relative(const QStringList& paths) const {
        QStringList names;
        // Relative paths keep the expected lists independent of where the temporary folder lives.
        for (const QString& path : paths) names << QDir(m_dir.path()).relativeFilePath(path);
        return names;
    }

    QTemporaryDir m_dir;
};

TEST_F(PdfFolderSearchTest, FindsOnlyMatchingFilesOfTheFolderUnlessSubfoldersAreIncluded) {
    PdfFolderSearch flat(m_dir.path(), QStringLiteral("*.pdf"), false);
    // Without subfolders, the folder.pdf folder and every Sub/sub folder are skipped.
    EXPECT_EQ(relative(flat.run()), (QStringList{".hidden.pdf", "A.PDF", "b.pdf"}));
    EXPECT_TRUE(flat.errorText().isEmpty());
    EXPECT_FALSE(flat.wasStopped());

    // Depth first: each folder's own files, then its subfolders, all in name order.
    PdfFolderSearch deep(m_dir.path(), QStringLiteral("*.pdf"), true);
    QStringList progress;
    // Every folder entered and every matching file found is reported here.
    deep.onProgress = [&](const QString& path) { progress << path; };
    QStringList reported;
    deep.onFile = [&](const QString& path) { reported << path; };
    const QStringList found = deep.run();
    EXPECT_EQ(relative(found),
              (QStringList{".hidden.pdf", "A.PDF", "b.pdf", "folder.pdf/inner.pdf", "Sub0/z.pdf",
                           "sub1/x.pdf", "sub2/w.pdf", "sub2/deeper/y.pdf"}));
    EXPECT_EQ(reported, found);
    // Every folder is reported as its search starts, before its files.
    EXPECT_EQ(progress.size(), found.size() + 6);
    EXPECT_EQ(progress.first(), QDir(m_dir.path()).absolutePath());
    EXPECT_LT(progress.indexOf(m_dir.filePath(QStringLiteral("sub2"))),
              progress.indexOf(m_dir.filePath(QStringLiteral("sub2/w.pdf"))));

    // "?.pdf" takes only one-character names, so .hidden.pdf and inner.pdf drop out while A.PDF
    // still matches case-blind.
    PdfFolderSearch filtered(m_dir.path(), QStringLiteral("?.pdf"), true);
    EXPECT_EQ(relative(filtered.run()), (QStringList{"A.PDF", "b.pdf", "Sub0/z.pdf", "sub1/x.pdf",
                                                     "sub2/w.pdf", "sub2/deeper/y.pdf"}));
    // "*.txt" is completed to "*.txt.pdf": text files are never taken.
    EXPECT_TRUE(PdfFolderSearch(m_dir.path(), QStringLiteral("*.txt"), true).run().isEmpty());
}

// A backup name needs something before an upper-case ".BAK", an optional "(digits)", and a ".pdf"
// of any case at the very end. A lower-case ".bak", empty parentheses, or a trailing extension
// fails the match.
TEST(BackupNames, TheBackupsARunLeavesBesideItsSourcesAreRecognised) {
    for (const char* name : {"r.BAK.pdf", "r.BAK.PDF", "r.BAK(3).pdf", "a.b.BAK.pdf"}) {
        EXPECT_TRUE(isBackupBesideName(name)) << name;
    }
    for (const char* name : {"r.pdf", "BAK.pdf", "r.bak.pdf", "r.BAK().pdf", "r.BAK.pdf.txt"}) {
        EXPECT_FALSE(isBackupBesideName(name)) << name;
    }
}

TEST_F(PdfFolderSearchTest, BackupsOfEarlierRunsAreLeftOutUnlessAskedFor) {
    for (const char* file : {"b.BAK.pdf", "A.BAK.PDF", "sub1/x.BAK(2).pdf"}) {
        QFile f(m_dir.filePath(QString::fromUtf8(file)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // With backups excluded, the result equals the tree's list without the three .BAK files, the
    // one in sub1 with its counter included.
    PdfFolderSearch skipping(m_dir.path(), QStringLiteral("*.pdf"), true);
    EXPECT_EQ(relative(skipping.run()),
              (QStringList{".hidden.pdf", "A.PDF", "b.pdf", "folder.pdf/inner.pdf", "Sub0/z.pdf",
                           "sub1/x.pdf", "sub2/w.pdf", "sub2/deeper/y.pdf"}));
    PdfFolderSearch all(m_dir.path(), QStringLiteral("*.pdf"), false);
    // Backups are taken when asked for. They sort beside their sources here: "A.BAK.PDF" comes
    // before "A.PDF" because '.' follows 'A' where 'B' meets '.'.
    all.includeBackups = true;
    EXPECT_EQ(relative(all.run()),
              (QStringList{".hidden.pdf", "A.BAK.PDF", "A.PDF", "b.BAK.pdf", "b.pdf"}));
}

TEST_F(PdfFolderSearchTest, FolderReachedAgainThroughALinkIsSearchedOnce) {
    // sub1/loop points back to the root. If folders already searched were not recognised, the walk
    // would re-enter the root and find b.pdf again, or never end.
    ASSERT_TRUE(QFile::link(m_dir.path(), m_dir.filePath(QStringLiteral("sub1/loop"))));
    PdfFolderSearch deep(m_dir.path(), QStringLiteral("b.pdf"), true);
    EXPECT_EQ(relative(deep.run()), QStringList{"b.pdf"});
}

TEST_F(PdfFolderSearchTest, StopEndsTheSearchBetweenFiles) {
    std::atomic<bool> stop{false};
    PdfFolderSearch deep(m_dir.path(), QStringLiteral("*.pdf"), true);
    // The stop flag is set from the first file's callback, so the search must check the flag
    // before taking each further file.
    deep.onFile = [&](const QString&) { stop = true; };
    EXPECT_EQ(relative(deep.run(&stop)), QStringList{".hidden.pdf"});
    EXPECT_TRUE(deep.wasStopped());
}

TEST_F(PdfFolderSearchTest, MissingFolderOrFileGivesAReasonAndNothing) {
    // A root that does not exist gives an empty result and an error that names the path. A root
    // that is a file is an error as well.
    PdfFolderSearch missing(m_dir.filePath(QStringLiteral("nowhere")), {}, true);
    EXPECT_TRUE(missing.run().isEmpty());
    EXPECT_TRUE(missing.errorText().contains(QStringLiteral("nowhere")));
    PdfFolderSearch notAFolder(m_dir.filePath(QStringLiteral("b.pdf")), {}, true);
    EXPECT_TRUE(notAFolder.run().isEmpty());
    EXPECT_FALSE(notAFolder.errorText().isEmpty());
}

TEST(PdfFolderSearchIntoList, RepeatedSearchAddsEachDocumentOnce) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("more")));
    ASSERT_TRUE(QFile::copy(test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf")),
                            dir.filePath(QStringLiteral("four.pdf"))));
    ASSERT_TRUE(
        QFile::copy(test::corpusFile(QStringLiteral("qpdf-enc-aes256-user-view-owner-master.pdf")),
                    dir.filePath(QStringLiteral("more/locked.pdf"))));
    CPDFDocmentsList list;
    // Each round finds both files again, but AddPdfToList does not add a document already listed,
    // so the list ends with two records.
    for (int round = 0; round < 2; ++round) {
        PdfFolderSearch search(dir.path(), QStringLiteral("*.pdf"), true);
        search.onFile = [&](const QString& path) { AddPdfToList(list, path); };
        EXPECT_EQ(search.run().size(), 2);
    }
    ASSERT_EQ(list.size(), 2);
    EXPECT_EQ(list[0].FileName, QStringLiteral("four.pdf"));
    EXPECT_EQ(list[0].FilePageCount, 4);
    EXPECT_EQ(list[1].FileName, QStringLiteral("locked.pdf"));
    // The encrypted copy is recorded with the locked marker and not with a password, because none
    // was given.
    EXPECT_EQ(list[1].FilePassword, QStringLiteral("Locked"));
}

}  // namespace
}  // namespace vellora
