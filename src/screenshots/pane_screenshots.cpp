/*
 * Saves pictures of the document list pane and the watermark list pane, each built on its own with
 * sample data. The document pane is shot empty, then filled with six documents, two of them
 * password-protected copies made with qpdf, and given run outcomes and one unlock before the
 * second shot. The watermark pane reads a sample library copied into a scratch data folder. It
 * waits until the preview and every thumbnail are drawn, then is shot in both view styles. A
 * failure in one pane never keeps the other from being saved.
 */
#include "screenshots/pane_screenshots.h"

#include <QAbstractItemView>
#include <QAction>
#include <QFile>
#include <QProcess>
#include <QTest>

#include "documents/add_pdf_to_list.h"
#include "documents/unlock_document.h"
#include "engine/batch_run.h"
#include "engine/document_stamper.h"
#include "preview/preview_service.h"
#include "settings/settings.h"
#include "ui/common/run_flags.h"
#include "ui/documents/document_list_pane.h"
#include "ui/watermarks/document_preview_control.h"
#include "ui/watermarks/watermark_list_model.h"
#include "ui/watermarks/watermark_list_pane.h"

namespace vellora::screenshots {
namespace {

constexpr char kPassword[] = "sample";

// A copy of a sample document that opens only with kPassword.
QString protectedCopy(const QString& sample, const QString& target) {
    // The arguments are qpdf's user password, owner password and a 256-bit key length, followed by
    // input and output. The same password serves both roles.
    const int exit = QProcess::execute(QStringLiteral("qpdf"),
                                       {QStringLiteral("--encrypt"), QString::fromLatin1(kPassword),
                                        QString::fromLatin1(kPassword), QStringLiteral("256"),
                                        QStringLiteral("--"), sample, target});
    // A nonzero exit, or a negative one when qpdf cannot be started or crashes, gives an empty
    // path instead of the target.
    return exit == 0 ? target : QString();
}

bool waitFor(const std::function<bool()>& condition, int timeoutMs) {
    // Checks the condition before each 20 ms wait, so a condition that already holds returns at
    // once without waiting. QTest::qWait keeps events flowing, so painting and loading go on while
    // polling. With timeoutMs 40, waits happen at 0, 20 and 40, and at 60 the loop gives up.
    for (int waited = 0; !condition(); waited += 20) {
        if (waited > timeoutMs) return false;
        QTest::qWait(20);
    }
    return true;
}

bool saveDocumentPane(const QDir& source, const QString& work, const SaveWindow& save) {
    DocumentList documents;
    ui::RunFlags flags;
    ui::DocumentListPane pane(documents, flags);
    pane.resize(900, 260);
    // The empty picture is taken before any path is added.
    bool ok = save(&pane, QStringLiteral("document-pane-empty.png"));

    const QString samples = source.filePath(QStringLiteral("examples/documents"));
    QStringList paths{source.filePath(QStringLiteral("examples/demo.pdf"))};
    for (const char* name : {"invoice.pdf", "letter.pdf", "report.pdf"})
        paths << samples + QLatin1Char('/') + QLatin1String(name);
    // The two encrypted copies go into the scratch folder under new names, so the sample files
    // themselves stay unencrypted.
    paths << protectedCopy(samples + QStringLiteral("/letter.pdf"), work + "/contract.pdf");
    paths << protectedCopy(samples + QStringLiteral("/report.pdf"), work + "/minutes.pdf");
    pane.addPaths(paths, false);
    // The six documents are the demo, three samples and two protected copies.
    ok &= documents.size() == 6;
    // Returns early when the empty shot failed or fewer than six documents were listed, since
    // records[5] below needs six entries.
    if (!ok) return false;
    // As a run leaves them: the second succeeded, the third failed; the last one unlocked.
    CPDFDocmentsList& records = documents.recordsForRun();
    // Record order follows the paths: 0 demo, 1 invoice, 2 letter, 3 report, 4 contract, 5
    // minutes. So invoice shows success and letter shows a failed save.
    applyRunOutcome(records[1], documentResultFor(DocumentOutcome::Succeeded));
    applyRunOutcome(records[2], documentResultFor(DocumentOutcome::SaveFailed));
    // Only the last protected copy (minutes) is unlocked, so contract keeps its locked state for
    // the picture.
    ok &= UnlockDocument(records, 5, QString::fromLatin1(kPassword));
    documents.recordsWritten(1, 5);
    pane.refreshList();
    // The save runs before ok is tested, so the filled picture is still taken when the unlock
    // failed, but the result is false.
    return save(&pane, QStringLiteral("document-pane-documents.png")) && ok;
}

bool saveWatermarkPane(const QDir& source, const QString& work, const SaveWindow& save) {
    // The sample list becomes RunVar.ini in a scratch data folder, with the logo and stamp files
    // copied beside it. The library then loads from this copy.
    const QString data = work + QStringLiteral("/pane-data");
    QDir().mkpath(data);
    QFile::copy(source.filePath(QStringLiteral("examples/sample-watermarks.wlis")),
                data + QStringLiteral("/RunVar.ini"));
    for (const char* name : {"sample-logo.png", "sample-stamp.pdf"}) {
        QFile::copy(source.filePath(QStringLiteral("examples/") + QLatin1String(name)),
                    data + QLatin1Char('/') + QLatin1String(name));
    }

    SSetting settings;
    WatermarkLibrary library(DataFolder::at(data), settings);
    const CWatermarkList& list = library.list();
    CPDFDocmentsList documents;
    // One document is listed so the preview has a page to draw; setPreviewDocument(0) below
    // selects it.
    AddPdfToList(documents, source.filePath(QStringLiteral("examples/demo.pdf")));
    ui::RunFlags flags;
    PreviewService previews;
    ui::WatermarkListPane pane(library, documents, flags, previews);
    pane.resize(1000, 470);
    pane.loadWatermarks();
    pane.setPreviewDocument(0);
    // The pane is shown so drawing can start. The wait then polls for up to a minute until the
    // preview picture and each entry's thumbnail, looked up by ThumbIndex, are non-null.
    pane.show();
    const bool drawn = waitFor(
        [&] {
            if (pane.previewControl()->picture().isNull()) return false;
            for (const CWatermarkData& entry : list)
                if (pane.thumbnails().picture(entry.ThumbIndex).isNull()) return false;
            return true;
        },
        60000);
    // index(3, 0) below needs at least four entries.
    if (!drawn || list.size() < 4) return false;

    // The fourth row is selected in the thumbnail view. After the viewList action, currentView()
    // is asked again and the second row is selected there.
    pane.currentView()->setCurrentIndex(pane.model()->index(3, 0));
    bool ok = save(&pane, QStringLiteral("watermark-pane-thumbnails.png"));
    pane.actions().viewList->trigger();
    pane.currentView()->setCurrentIndex(pane.model()->index(1, 0));
    ok &= save(&pane, QStringLiteral("watermark-pane-list.png"));
    return ok;
}

}  // namespace

bool savePaneScreenshots(const QDir& source, const QString& work, const SaveWindow& save) {
    // The watermark pane is saved even when the document pane failed, because its call comes first
    // in the && and is always evaluated.
    const bool documents = saveDocumentPane(source, work, save);
    return saveWatermarkPane(source, work, save) && documents;
}

}  // namespace vellora::screenshots
