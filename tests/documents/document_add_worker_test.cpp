/*
 * Tests DocumentAddWorker, a thread that gathers records for a request of files and folders,
 * skipping documents already in the list it is given. The fixture copies corpus files into a
 * temporary folder. runToEnd starts the worker, waits up to a minute, and returns found(),
 * optionally collecting every progress signal. The tests check the order of the results, that each
 * record equals what AddPdfToList makes, that listed and repeated documents are left out, and that
 * a stop requested before the start leaves nothing found.
 */
#include "documents/document_add_worker.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <memory>
#include <mutex>

#include "documents/add_pdf_to_list.h"
#include "support/test_paths.h"

using namespace vellora;

namespace {

class DocumentAddWorkerTest : public ::testing::Test {
  protected:
    // Every helper writes into m_dir, so a test must not go on without it.
    void SetUp() override { ASSERT_TRUE(m_dir.isValid()); }

    // Parent folders are made first so nested targets like tree/sub/c.pdf can be copied; EXPECT
    // rather than ASSERT because ASSERT cannot be used in a function that returns a value.
    QString copy(const char* corpusName, const QString& relative) {
        const QString target = m_dir.filePath(relative);
        QDir().mkpath(QFileInfo(target).absolutePath());
        EXPECT_TRUE(QFile::copy(test::corpusFile(QString::fromUtf8(corpusName)), target));
        return target;
    }
    // Paths relative to the temporary folder keep the expected lists independent of where that
    // folder is made.
    QStringList relative(const CPDFDocmentsList& list) const {
        QStringList names;
        for (const CPDFDocmentsData& d : list)
            names << QDir(m_dir.path()).relativeFilePath(d.FilePath);
        return names;
    }
    static CPDFDocmentsList runToEnd(DocumentAddWorker& worker, QStringList* reported = nullptr) {
        // Reports come straight from the worker's reading threads, several at once.
        auto guard = std::make_shared<std::mutex>();
        // The mutex is held through a shared pointer copied into the lambda, so it lives as long
        // as the connection rather than only this call.
        if (reported) {
            QObject::connect(&worker, &DocumentAddWorker::progress,
                             [reported, guard](const QString& p) {
                                 const std::lock_guard<std::mutex> lock(*guard);
                                 reported->append(p);
                             });
        }
        worker.start();
        // On a timeout the EXPECT fails but found() is still returned, so the test reports what
        // was gathered so far.
        EXPECT_TRUE(worker.wait(60000));
        return worker.found();
    }

    QTemporaryDir m_dir;
};

}  // namespace

TEST_F(DocumentAddWorkerTest, FilesAndFoldersInRequestOrderWithTheRecordsAddPdfToListMakes) {
    const QString single = copy("pysample-pdflatex-4-pages.pdf", "single.pdf");
    copy("pysample-minimal-document.pdf", "tree/b.pdf");
    copy("pysample-libreoffice-writer-password.pdf", "tree/a.pdf");
    copy("pysample-minimal-document.pdf", "tree/sub/c.pdf");
    // An empty text file that the *.pdf pattern must leave out of the folder search.
    QFile(m_dir.filePath("tree/notes.txt")).open(QIODevice::WriteOnly);

    DocumentAddWorker worker({{single, m_dir.filePath("tree")}, false, "*.pdf", true}, {});
    QStringList reported;
    const CPDFDocmentsList found = runToEnd(worker, &reported);
    // The folder's own files before its subfolder's, each in name order.
    EXPECT_EQ(relative(found),
              (QStringList{"single.pdf", "tree/a.pdf", "tree/b.pdf", "tree/sub/c.pdf"}));
    CPDFDocmentsList expected;
    // The expected list is built by AddPdfToList from the same paths, so equality compares every
    // field, not just the paths.
    for (const QString& r : relative(found)) ASSERT_TRUE(AddPdfToList(expected, m_dir.filePath(r)));
    EXPECT_EQ(found, expected);
    // tree/a.pdf is password-protected, so its record carries the locked marker instead of a
    // password.
    EXPECT_EQ(found[1].FilePassword, kLockedPasswordMarker);
    // Every folder as its search starts, in order, then each file once as it is read (files are
    // read on several cores at once, so in no set order).
    EXPECT_EQ(reported.mid(0, 2),
              (QStringList{m_dir.filePath("tree"), m_dir.filePath("tree/sub")}));
    // Folder reports take the first two places; the file reports after them are sorted because
    // their order is not set.
    QStringList files = reported.mid(2);
    files.sort();
    EXPECT_EQ(files, (QStringList{single, m_dir.filePath("tree/a.pdf"),
                                  m_dir.filePath("tree/b.pdf"), m_dir.filePath("tree/sub/c.pdf")}));
}

TEST_F(DocumentAddWorkerTest, ListedDocumentsAndRepeatsAreSkippedAndDropsTakeOnlyPdfFiles) {
    const QString a = copy("pysample-minimal-document.pdf", "a.pdf");
    const QString b = copy("pysample-minimal-document.pdf", "b.PDF");
    const QString text = copy("pysample-minimal-document.pdf", "c.txt");
    CPDFDocmentsList present;
    ASSERT_TRUE(AddPdfToList(present, a));

    // a is already present, b is requested twice and found again in the folder, and with the
    // second option true the text file is refused like a drop.
    DocumentAddWorker worker({{a, b, text, b, m_dir.path()}, true, "*.pdf", true}, present);
    // The folder itself holds a.pdf (listed) and b.PDF (just found): nothing more.
    EXPECT_EQ(relative(runToEnd(worker)), QStringList{"b.PDF"});
}

TEST_F(DocumentAddWorkerTest, StopEndsTheWorkBeforeTheNextFile) {
    QStringList paths;
    for (int i = 0; i < 200; ++i)
        paths << copy("pysample-minimal-document.pdf", QStringLiteral("f%1.pdf").arg(i));
    // Two hundred files give the worker plenty to do, so an early stop would show as a short list.
    DocumentAddWorker worker({paths, false, "*.pdf", true}, {});
    // The stop is requested before start(), so the worker must finish without reading any file.
    worker.requestStop();
    EXPECT_TRUE(runToEnd(worker).isEmpty());
}
