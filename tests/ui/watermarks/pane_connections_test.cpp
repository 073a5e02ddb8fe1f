/*
 * Builds a one-entry library with the watermark unticked, a document pane and a watermark pane
 * that share one RunFlags and one document list, and joins them with connectPanes. It then checks
 * that selecting a document picks the watermark pane's preview document, that the flags follow
 * both the documents and the ticks, and that clearing the documents returns the preview to a blank
 * page. Each change in the document selection is expected to ask for exactly one preview refresh.
 */
#include <QAction>
#include <QSignalSpy>
#include <QTest>

#include "documents/document_list.h"
#include "preview/preview_service.h"
#include "ui/common/run_flags.h"
#include "ui/documents/document_list_model.h"
#include "ui/documents/document_list_pane.h"
#include "ui/documents/document_list_view.h"
#include "ui/support/modal_answers.h"
#include "ui/watermarks/pane_connections.h"
#include "ui/watermarks/watermark_list_pane.h"

#include "support/test_paths.h"
#include "ui/watermarks/library_folder.h"

using namespace vellora;
using namespace vellora::ui;

// The two panes as the main window holds them: one set of run flags, the preview told which
// document to show.
class PaneConnectionsTest : public QObject {
    Q_OBJECT
  private slots:
    void previewFollowsTheDocumentSelectionAndTheFlagsBothLists() {
        test::LibraryFolder library({{kTextKind, "Logo", false}});
        WatermarkLibrary watermarks(library.folder(), library.settings());
        DocumentList documents;
        RunFlags flags;
        DocumentListPane documentPane(documents, flags);
        PreviewService previews;
        WatermarkListPane watermarkPane(watermarks, documents.records(), flags, previews);
        connectPanes(documentPane, watermarkPane);
        watermarkPane.loadWatermarks();
        // The spies are made after loadWatermarks, so they count only the signals from the steps
        // below.
        QSignalSpy refreshed(&watermarkPane, &WatermarkListPane::previewRefreshRequested);
        QSignalSpy flagChanges(&flags, &RunFlags::changed);

        documentPane.addPaths({test::corpusFile("pysample-minimal-document.pdf"),
                               test::corpusFile("pysample-libreoffice-writer-password.pdf"),
                               test::corpusFile("pysample-pdflatex-4-pages.pdf")},
                              false);
        // Three documents are listed but the only watermark is unticked, so there are documents
        // and still nothing can run.
        QVERIFY(flags.hasDocuments() && !flags.canRun());
        watermarkPane.checkAll();
        QVERIFY(flags.canRun());
        // Counted as at least two because adding the documents and ticking the watermark each
        // change the flags.
        QVERIFY(flagChanges.size() >= 2);

        refreshed.clear();
        documentPane.listView()->setCurrentIndex(documentPane.model()->index(2, 0));
        // Row 2 of the document list maps to document 2, and one selection change asks for one
        // refresh.
        QCOMPARE(watermarkPane.previewDocument(), 2);
        QCOMPARE(refreshed.size(), 1);
        // A locked document shows as none.
        documentPane.listView()->setCurrentIndex(documentPane.model()->index(1, 0));
        QCOMPARE(watermarkPane.previewDocument(), -1);
        documentPane.listView()->setCurrentIndex(documentPane.model()->index(0, 0));
        QCOMPARE(watermarkPane.previewDocument(), 0);
        // The locked row, previewed as -1, still asked for its own refresh: three changes give 2,
        // then -1, then 0, and three refreshes.
        QCOMPARE(refreshed.size(), 3);

        // Cleared: the ticked watermarks on a blank page, built once.
        refreshed.clear();
        // The answer is set before clearAll because the confirmation box is modal and would block
        // the call.
        test::answerNextMessageBox(QMessageBox::Yes);
        documentPane.clearAll();
        QCOMPARE(watermarkPane.previewDocument(), -1);
        QCOMPARE(refreshed.size(), 1);
        QVERIFY(!flags.hasDocuments() && !flags.canRun());
    }
};

QTEST_MAIN(PaneConnectionsTest)
#include "pane_connections_test.moc"
