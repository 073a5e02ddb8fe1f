#include <QAction>
#include <QDir>
#include <QListView>
#include <QScrollBar>
#include <QTest>

#include <sys/stat.h>

#include "documents/pdf_documents_data.h"
#include "model/data_folder.h"
#include "model/ini_file.h"
#include "model/thumbnail_files.h"
#include "model/watermark_list_store.h"
#include "preview/preview_service.h"
#include "settings/run_variables_file.h"
#include "ui/common/run_flags.h"
#include "ui/support/folder_events.h"
#include "ui/support/modal_answers.h"
#include "ui/watermarks/thumbnail_image_list.h"
#include "ui/watermarks/thumbnail_requests.h"
#include "ui/watermarks/watermark_list_model.h"
#include "ui/watermarks/watermark_list_pane.h"

using namespace vellora;
using namespace vellora::ui;

namespace {

constexpr int kEntries = 3000;

enum class Thumbnails { Missing, Small };

// "RunVar.ini" with kEntries watermarks of the five kinds in turn, in a data folder of its own.
// Their thumbnail files are missing (each is made when its row shows), or small pictures that
// are read as they are.
class LargeLibrary {
  public:
    explicit LargeLibrary(Thumbnails thumbnails) : m_folder(DataFolder::at(m_dir.path())) {
        m_folder.ensureCreated();
        const QDateTime made = QDateTime::currentDateTime().addSecs(-3600);
        QImage small(4, 6, QImage::Format_RGB32);
        small.fill(QColor(0xDC, 0xE8, 0xF5));
        CWatermarkList list;
        for (int i = 0; i < kEntries; ++i) {
            CWatermarkData entry;
            entry.SetType(i % 5);
            entry.setName(QStringLiteral("Watermark %1").arg(i));
            entry.WMThumPath = thumbnailPath(m_folder.imagesFolder(), entry.WMName, made);
            if (thumbnails == Thumbnails::Small) small.save(entry.WMThumPath, "BMP");
            list.append(std::move(entry));
        }
        SaveRunVariables(list, SSetting{}, m_folder.runVariablesFile());
    }
    const DataFolder& folder() const { return m_folder; }
    QString images() const { return m_folder.imagesFolder(); }
    QStringList thumbnailFiles() const {
        return QDir(images()).entryList({QStringLiteral("*.bmp")}, QDir::Files);
    }
    // The entries as a fresh start would load them.
    CWatermarkList stored() const {
        CWatermarkList list;
        LoadWatermarks(list, m_folder.runVariablesFile());
        return list;
    }

  private:
    QTemporaryDir m_dir;
    DataFolder m_folder;
};

struct Pane {
    SSetting settings;
    WatermarkLibrary watermarks;
    const CWatermarkList& list = watermarks.list();
    CPDFDocmentsList documents;
    RunFlags flags;
    PreviewService previews;
    std::unique_ptr<WatermarkListPane> pane;
    explicit Pane(const LargeLibrary& library) : watermarks(library.folder(), settings) {
        pane = std::make_unique<WatermarkListPane>(watermarks, documents, flags, previews);
        pane->resize(1000, 600);
    }
    // The rows the thumbnail view shows now.
    QList<int> shownRows() const {
        QListView* view = pane->thumbnailView();
        QList<int> rows;
        for (int row = 0; row < list.size(); ++row) {
            if (view->visualRect(pane->model()->index(row, 0)).intersects(view->viewport()->rect()))
                rows << row;
        }
        return rows;
    }
    bool pictureShown(int row) const {
        return !pane->thumbnails().picture(list.at(row).ThumbIndex).isNull();
    }
    // Waits until no thumbnail waits or is being made, and stays so once the events queued
    // meanwhile (paints among them) have run.
    bool requestsSettled() const {
        const auto* requests = pane->findChild<ui::ThumbnailRequests*>();
        if (!requests) return false;
        if (!test::waitUntil([&] { return requests->idle(); }, 60000)) return false;
        QCoreApplication::processEvents();
        return requests->idle();
    }

    // Waits until every row on screen shows its thumbnail.
    bool shownRowsHavePictures() const {
        return test::waitUntil(
            [&] {
                for (const int row : shownRows())
                    if (!pictureShown(row)) return false;
                return true;
            },
            60000);
    }
};

}  // namespace

// A library of some thousand watermarks: thumbnails are read and made on the worker, for the
// rows on screen only, and "RunVar.ini" is written once per change of the user's, not once per
// thumbnail.
class LargeLibraryTest : public QObject {
    Q_OBJECT
  private slots:
    // Loading reads no thumbnail file; then each row on screen gets its thumbnail made, and no
    // other row does, also after the view jumped to the end.
    void thumbnailsAreMadeOnlyForTheRowsShown() {
        LargeLibrary library(Thumbnails::Missing);
        test::FolderEvents images(library.images());
        Pane p(library);
        p.pane->loadWatermarks();
        QCOMPARE(p.list.size(), kEntries);
        QCOMPARE(images.opened(), 0);

        p.pane->show();
        QVERIFY(QTest::qWaitForWindowExposed(p.pane.get()));
        const QList<int> top = p.shownRows();
        QVERIFY(!top.isEmpty() && top.size() < 100);
        QVERIFY(p.shownRowsHavePictures());
        QVERIFY(p.requestsSettled());  // nothing more is made meanwhile
        QCOMPARE(library.thumbnailFiles().size(), top.size());

        QScrollBar* bar = p.pane->thumbnailView()->verticalScrollBar();
        bar->setValue(bar->maximum());
        const QList<int> bottom = p.shownRows();
        QVERIFY(bottom.first() > top.last());
        QVERIFY(p.shownRowsHavePictures());
        QVERIFY(p.requestsSettled());
        QCOMPARE(library.thumbnailFiles().size(), top.size() + bottom.size());
        for (const int row : top + bottom) QVERIFY(QFileInfo(p.list.at(row).WMThumPath).isFile());
        QVERIFY(!QFileInfo::exists(p.list.at(top.last() + 1).WMThumPath));
        // The rows scrolled away keep no more pictures than the pane's bounded list holds.
        QVERIFY(p.pane->thumbnails().size() <= ThumbnailImageList::kCapacity);
    }

    // The paths of the thumbnails made are no change of the user's: nothing is written for them
    // alone; they go with the user's next change, in its one write, and are all in the file once
    // the pane has gone.
    void thumbnailPathsGoWithTheNextChangeAndAreKept() {
        LargeLibrary library(Thumbnails::Missing);
        test::FolderEvents data(library.folder().dataFolder());
        QList<int> shown;
        QStringList made;
        {
            Pane p(library);
            p.pane->show();
            QVERIFY(QTest::qWaitForWindowExposed(p.pane.get()));
            QVERIFY(p.shownRowsHavePictures());
            shown = p.shownRows();
            for (const int row : shown) made << p.list.at(row).WMThumPath;
            QCOMPARE(data.replaced("RunVar.ini"), 0);

            p.pane->actions().checkAll->trigger();
            p.watermarks.waitForWrites();
            QCOMPARE(data.replaced("RunVar.ini"), 1);
            const CWatermarkList written = library.stored();
            for (int i = 0; i < shown.size(); ++i) {
                QCOMPARE(written.at(shown[i]).WMThumPath, made[i]);
                QCOMPARE(written.at(shown[i]).WMOnCheck, 1);
            }
        }
        const CWatermarkList stored = library.stored();
        QCOMPARE(stored.size(), kEntries);
        for (int i = 0; i < shown.size(); ++i) QCOMPARE(stored.at(shown[i]).WMThumPath, made[i]);
    }

    // "Check all watermarks" is one change: one write, which holds every mark, also when the
    // pane goes right after it.
    void checkAllIsOneWrite() {
        LargeLibrary library(Thumbnails::Small);
        test::FolderEvents data(library.folder().dataFolder());
        {
            Pane p(library);
            p.pane->show();
            QVERIFY(QTest::qWaitForWindowExposed(p.pane.get()));
            p.pane->actions().checkAll->trigger();
            QCOMPARE(p.pane->checkedCount(), kEntries);
        }
        QCOMPARE(data.replaced("RunVar.ini"), 1);
        const CWatermarkList stored = library.stored();
        QCOMPARE(stored.size(), kEntries);
        for (const CWatermarkData& entry : stored) QCOMPARE(entry.WMOnCheck, 1);
    }

    // A thumbnail path that names a FIFO: the window appears and shows the kind's picture, no
    // one opens the FIFO, and a thumbnail made anew takes its place.
    void aFifoAsThumbnailDoesNotStopTheWindow() {
        LargeLibrary library(Thumbnails::Small);
        const CWatermarkList stored = library.stored();
        const QString fifo = stored.at(0).WMThumPath;
        QVERIFY(QFile::remove(fifo));
        QCOMPARE(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        test::FolderEvents images(library.images());
        Pane p(library);
        p.pane->show();
        QCOMPARE(p.list.size(), kEntries);
        QCOMPARE(p.pane->model()->index(0, 0).data(Qt::DecorationRole).typeId(), QMetaType::QIcon);
        QVERIFY(QTest::qWaitForWindowExposed(p.pane.get()));
        QVERIFY(test::waitUntil([&] { return QFileInfo(p.list.at(0).WMThumPath).isFile(); }));
        QVERIFY(p.shownRowsHavePictures());
        QCOMPARE(images.opened(QFileInfo(fifo).fileName()), 0);
    }
};

QTEST_MAIN(LargeLibraryTest)
#include "large_library_test.moc"
