#include "documents/document_list.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <utility>

#include "model/file_bytes.h"
#include "model/write_failure.h"
#include "support/test_paths.h"

using namespace vellora;

namespace {

CPDFDocmentsData document(const QString& path, quint64 size = 100, const QString& note = {}) {
    CPDFDocmentsData d;
    d.FilePath = path;
    d.FileName = path.section(u'/', -1);
    d.FileSize = size;
    d.FilePageCount = 1;
    d.FileIsLock = 1;
    d.FileNote = note;
    return d;
}

QStringList names(const DocumentList& list) {
    QStringList n;
    for (const CPDFDocmentsData& d : list.records()) n << d.FileName;
    return n;
}

// What a view is told, in order: "insert 2-3", "remove 1-1", "rearrange 2,0,-1" and so on.
struct Announcements {
    QStringList heard;
    explicit Announcements(DocumentList& list) {
        QObject::connect(&list, &DocumentList::aboutToInsert, [this](int first, int last) {
            heard << QStringLiteral("insert %1-%2").arg(first).arg(last);
        });
        QObject::connect(&list, &DocumentList::aboutToRemove, [this](int first, int last) {
            heard << QStringLiteral("remove %1-%2").arg(first).arg(last);
        });
        QObject::connect(&list, &DocumentList::rearranged, [this](const QList<int>& newIndexOf) {
            QStringList rows;
            for (const int row : newIndexOf) rows << QString::number(row);
            heard << QStringLiteral("rearrange ") + rows.join(u',');
        });
        QObject::connect(&list, &DocumentList::changed, [this](int first, int last) {
            heard << QStringLiteral("change %1-%2").arg(first).arg(last);
        });
    }
    QStringList take() { return std::exchange(heard, {}); }
};

}  // namespace

// Every change is announced with the rows it touches, so that selections follow their documents.
TEST(DocumentList, AddRemoveAndSortAnnounceTheRowsTheyMove) {
    DocumentList list;
    Announcements told(list);

    EXPECT_EQ(list.append({document("/d/c.pdf", 30), document("/d/a.pdf", 10)}), 2);
    EXPECT_EQ(list[0].IconIndex, kIconDocument);  // shown from now on
    // The same name and path again is not added; a new one is, after the others.
    EXPECT_EQ(list.append({document("/d/a.pdf", 99), document("/e/a.pdf", 20),
                           document("/d/b.pdf", 40), document("/d/d.pdf", 5)}),
              3);
    EXPECT_EQ(list.append({document("/d/c.pdf")}), 0);
    EXPECT_EQ(told.take(), (QStringList{"insert 0-1", "insert 2-4"}));
    EXPECT_EQ(names(list), (QStringList{"c.pdf", "a.pdf", "a.pdf", "b.pdf", "d.pdf"}));
    EXPECT_EQ(list[1].FileSize, 10u);  // the listed record was kept

    // By size: c(30) a(10) a(20) b(40) d(5) become d a a c b; old row i goes to newIndexOf[i].
    list.sort(DocumentColumn::Size, true);
    EXPECT_EQ(told.take(), QStringList{"rearrange 3,1,2,4,0"});
    EXPECT_EQ(names(list), (QStringList{"d.pdf", "a.pdf", "a.pdf", "c.pdf", "b.pdf"}));
    list.sort(DocumentColumn::Name, false);
    EXPECT_EQ(names(list), (QStringList{"d.pdf", "c.pdf", "b.pdf", "a.pdf", "a.pdf"}));
    EXPECT_EQ(list[3].FilePath, QStringLiteral("/e/a.pdf"));  // ties by path, same direction
    told.take();

    // Any order, repeated and unknown indices: runs of adjacent rows, from the highest down.
    list.remove({0, 3, 9, 2, -1, 3});
    EXPECT_EQ(told.take(), (QStringList{"remove 2-3", "remove 0-0"}));
    EXPECT_EQ(names(list), (QStringList{"c.pdf", "a.pdf"}));
    list.clear();
    list.clear();
    EXPECT_EQ(told.take(), QStringList{"remove 0-1"});
    EXPECT_TRUE(list.isEmpty());
}

// An imported list takes the place of the old one; documents in both keep being followed.
TEST(DocumentList, ReplacingTellsWhereEachListedDocumentWent) {
    DocumentList list;
    list.append({document("/d/a.pdf"), document("/d/b.pdf"), document("/d/c.pdf")});
    Announcements told(list);
    CPDFDocmentsData imported = document("/d/c.pdf", 1, "101");
    imported.IconIndex = kIconNotShown;
    list.replace({imported, document("/d/new.pdf"), document("/d/a.pdf")});
    EXPECT_EQ(told.take(), QStringList{"rearrange 2,-1,0"});
    EXPECT_EQ(names(list), (QStringList{"c.pdf", "new.pdf", "a.pdf"}));
    EXPECT_EQ(list[0].FileNote, QStringLiteral("101"));
    EXPECT_EQ(list[0].IconIndex, kIconDocument);
}

// Export, then import into another list: the same documents, with the counts read from the
// files themselves.
TEST(DocumentList, ExportedListReadsBackWithTheDocumentsOwnPageCounts) {
    QTemporaryDir dir;
    const QString four = dir.filePath("four.pdf");
    ASSERT_TRUE(QFile::copy(test::corpusFile("pysample-pdflatex-4-pages.pdf"), four));
    CPDFDocmentsData locked = document(dir.filePath("locked.pdf"), 7, "note");
    locked.FilePassword = kLockedPasswordMarker;
    locked.FileIsLock = 0;
    locked.FilePageCount = -1;
    CPDFDocmentsData open = document(four, 2048);
    open.FilePageCount = 99;  // a claim
    DocumentList saved;
    saved.append({open, locked});
    const QString path = dir.filePath("docs.lis");
    QString error;
    ASSERT_TRUE(saved.exportTo(path, &error)) << error.toStdString();

    DocumentList read;
    read.append({document("/old/one.pdf")});
    Announcements told(read);
    // A file that cannot be read changes nothing.
    for (const QString& bad : {dir.filePath("absent.lis"), four}) {
        EXPECT_FALSE(read.importFrom(bad, &error));
        EXPECT_FALSE(error.isEmpty());
        ASSERT_EQ(read.size(), 1);
        EXPECT_EQ(read[0].FilePath, "/old/one.pdf");
        EXPECT_TRUE(told.take().isEmpty());
    }
    ASSERT_TRUE(read.importFrom(path, &error)) << error.toStdString();
    EXPECT_EQ(told.take(), QStringList{"rearrange -1"});
    ASSERT_EQ(read.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const CPDFDocmentsData& d = read[i];
        const CPDFDocmentsData& s = saved[i];
        EXPECT_EQ(d.FilePath, s.FilePath);
        EXPECT_EQ(d.FileName, s.FileName);
        EXPECT_EQ(d.FilePassword, s.FilePassword);
        EXPECT_EQ(d.FileIsLock, s.FileIsLock);
        EXPECT_EQ(d.FileSize, s.FileSize);
        EXPECT_EQ(d.FileNote, s.FileNote);
        EXPECT_EQ(d.FilePageCount, -1);
    }

    PageCountWorker worker(read.records());
    worker.start();
    ASSERT_TRUE(worker.wait(60000));
    read.applyPageCounts(worker.counts());
    EXPECT_EQ(told.take(), QStringList{"change 0-0"});
    EXPECT_EQ(read[0].FilePageCount, 4);
    EXPECT_EQ(read[1].FilePageCount, -1);  // no such file: not known
}

// A list file that cannot be written says why; the list and the previous file stay as they were.
TEST(DocumentList, ExportThatCannotWriteLosesNothing) {
    QTemporaryDir dir;
    DocumentList list;
    // Small enough to be written in one go at the end: a disk that fills then must still fail.
    list.append({document("/d/a.pdf"), document("/d/b.pdf")});
    const CPDFDocmentsList before = list.records();
    const QString path = dir.filePath("docs.lis");
    DocumentList previous;
    previous.append({document("/d/old.pdf")});
    ASSERT_TRUE(previous.exportTo(path));
    const QByteArray previousBytes = readBytes(path);

    // A folder that is a file (no permission stops root), then a full disk.
    writeBytes(dir.filePath("plain"), "x");
    QString error;
    EXPECT_FALSE(list.exportTo(dir.filePath("plain/docs.lis"), &error));
    EXPECT_FALSE(error.isEmpty());
    error.clear();
    {
        FileSizeLimit diskFull(previousBytes.size() + 10);
        EXPECT_FALSE(list.exportTo(path, &error));
    }
    EXPECT_FALSE(error.isEmpty());
    EXPECT_EQ(readBytes(path), previousBytes);
    EXPECT_EQ(list.records(), before);
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), (QStringList{"docs.lis", "plain"}));
}
