/*
 * Checks PreviewService, which takes editor, document and thumbnail requests, renders them away
 * from the caller and reports back through the pictureReady and thumbnailReady signals. Each
 * request returns a generation number that its delivery carries, so a test can tell which request
 * a picture answers. The tests spin the event loop with waitFor, and the fixture connects to
 * pictureReady before any request, recording every delivery.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QTemporaryDir>

#include <functional>

#include "engine_test_documents.h"
#include "pdflib/pdf_library.h"
#include "preview/preview_service.h"
#include "preview/watermark_on_blank_page.h"
#include "preview_test_pages.h"
#include "support/gui_application.h"

namespace vellora {
namespace {

// Runs the event loop until `done` or a minute has passed.
bool waitFor(const std::function<bool()>& done) {
    // Waits up to 60000 milliseconds, handling events for at most 20 milliseconds a turn.
    QDeadlineTimer deadline(60000);
    while (!done() && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    // Asks once more, so a condition met as the deadline passes still counts.
    return done();
}

struct Delivery {
    int view;
    quint64 generation;
    QImage picture;
};

class PreviewServiceTest : public ::testing::Test {
  protected:
    void SetUp() override {
        test::ensureGuiApplication();
        QObject::connect(&service, &PreviewService::pictureReady,
                         [this](int view, quint64 generation, const QImage& picture) {
                             deliveries.append({view, generation, picture});
                         });
    }
    bool delivered(int view, quint64 generation) const {
        for (const Delivery& d : deliveries) {
            if (d.view == view && d.generation == generation) return true;
        }
        return false;
    }
    PreviewService service;
    QList<Delivery> deliveries;
};

// A slider dragged across a hundred sizes: the views are served side by side, a handful of
// pictures is rendered, and each view receives only the picture of its last request.
TEST_F(PreviewServiceTest, OnlyTheNewestRequestOfAViewIsRenderedAndDelivered) {
    CWatermarkData text = test::textWatermark(QStringLiteral("Slider"), 3);
    quint64 last = 0;
    // A hundred requests for sizes 10 to 109 on one view; last keeps the generation of the final
    // one.
    for (int size = 10; size < 110; ++size) {
        text.pText()->CharSize = size;
        last = service.requestEditorPreview(kFirstEditorView, text, QSize(300, 300));
    }
    DocumentPreviewRequest blank;
    blank.documentIndex = kPreviewBlankPage;
    blank.watermarks = {text};
    blank.pixelSize = QSize(200, 200);
    const quint64 other = service.requestDocumentPreview(kDocumentPreviewView, blank);
    ASSERT_TRUE(waitFor([&] {
        return delivered(kFirstEditorView, last) && delivered(kDocumentPreviewView, other);
    }));
    // Leaves 200 more milliseconds for any late picture, so the count of two below shows none of
    // the older requests was delivered.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);

    ASSERT_EQ(deliveries.size(), 2);
    // Of 101 requests at most three are rendered, so superseded requests are skipped.
    EXPECT_LE(service.picturesRendered(), 3);
    PdfLibrary library;
    for (const Delivery& d : deliveries) {
        if (d.view == kFirstEditorView) {
            // The delivered picture equals a direct render of the final size, 109.
            EXPECT_EQ(d.picture, renderEditorPreview(library, text, QSize(300, 300)));
        } else {
            // A blank A4 portrait page in 200 x 200 pixels is 141 x 200, as 595 / 842 x 200 is
            // about 141.3.
            EXPECT_EQ(d.picture.size(), QSize(141, 200));
        }
    }
}

TEST_F(PreviewServiceTest, NothingToShowArrivesAsANullPicture) {
    DocumentPreviewRequest nothing;
    nothing.documentIndex = kPreviewNothing;
    const quint64 generation = service.requestDocumentPreview(kDocumentPreviewView, nothing);
    ASSERT_TRUE(waitFor([&] { return delivered(kDocumentPreviewView, generation); }));
    // A request for nothing is still delivered under its generation, as a null picture.
    EXPECT_TRUE(deliveries.last().picture.isNull());
}

TEST_F(PreviewServiceTest, ThumbnailsAreMadeOneByOneAndEachIsReported) {
    QTemporaryDir dir;
    const CWatermarkList entries{test::textWatermark(QStringLiteral("One"), 3),
                                 test::shapeWatermark(2, 100, 100, 3)};
    QList<int> indexes;
    QStringList paths;
    QObject::connect(&service, &PreviewService::thumbnailReady,
                     [&](quint64, int index, const QString& path, const QImage& picture) {
                         indexes << index;
                         paths << path;
                         EXPECT_EQ(picture.size(), QSize(286, 408));
                     });
    service.requestThumbnails(entries, dir.path());
    ASSERT_TRUE(waitFor([&] { return indexes.size() == 2; }));
    // Thumbnails are reported in list order, one for each entry.
    EXPECT_EQ(indexes, QList<int>({0, 1}));
    for (const QString& path : paths) EXPECT_TRUE(QFileInfo(path).isFile());
}

TEST(PreviewServiceLifetime, EndsCleanlyWithWorkWaiting) {
    test::ensureGuiApplication();
    QTemporaryDir dir;
    CWatermarkList many;
    for (int i = 0; i < 20; ++i) many << test::textWatermark(QStringLiteral("T%1").arg(i), 3);
    int pictures = 0;
    {
        PreviewService service;
        QObject::connect(&service, &PreviewService::pictureReady, [&] { ++pictures; });
        service.requestThumbnails(many, dir.path());
        service.requestEditorPreview(kFirstEditorView, many.first(), QSize(100, 100));
    }
    // Events still queued after the service is gone must not reach the connected counter.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 100);
    EXPECT_EQ(pictures, 0);  // nothing is delivered from a service that is gone
    // Work still waiting at destruction is dropped, so fewer than all 20 thumbnail files are
    // written.
    EXPECT_LT(QDir(dir.path()).entryList(QDir::Files).size(), 20);
}

}  // namespace
}  // namespace vellora
