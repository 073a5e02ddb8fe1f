/*
 * Runs a BatchRunDialog on real PDF files to check pausing, stopping after its question, keys that
 * must leave it open, and the per-document results and signals it reports. initTestCase must run
 * first. It loads the watermark list once and builds a 2,000-page file with the external qpdf
 * tool. Each test stamps its own copy in the temporary directory, so the shared long file never
 * changes. The planned() helper builds the page plans before each dialog is made.
 */
#include <QCoreApplication>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include "documents/add_pdf_to_list.h"
#include "engine/page_plan.h"
#include "engine/run_texts.h"
#include "model/watermark_list_store.h"
#include "support/file_digest.h"
#include "support/test_paths.h"
#include "ui/shell/batch_run_dialog.h"
#include "ui/support/modal_answers.h"

using namespace vellora;

namespace {

// Returns the first push button whose text matches exactly, or nullptr. The Pause button reads
// "Resume" while held, so looking it up as "Pause" only works when the run is not paused.
QPushButton* button(QWidget* dialog, const QString& text) {
    for (QPushButton* b : dialog->findChildren<QPushButton*>()) {
        if (b->text() == text) return b;
    }
    return nullptr;
}

}  // namespace

// The progress dialog of a run on real documents: pausing, stopping with its question, keys
// that must not close it, and the per-document results it hands on.
class BatchRunDialogTest : public QObject {
    Q_OBJECT

    QTemporaryDir m_dir;
    // 500 copies of a 4-page sample give 2,000 pages.
    QString m_long;  // a 2,000-page document: long enough to act while it is stamped
    CWatermarkList m_watermarks;

  private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        // The sample library's text watermark alone.
        QString error;
        QVERIFY2(LoadWatermarkListFile(m_watermarks,
                                       test::sourceFile("examples/sample-watermarks.wlis"), error),
                 qPrintable(error));
        // Only entries whose WMType() is 0 are checked (1). Every other entry is unchecked, so the
        // run stamps that kind alone.
        for (CWatermarkData& w : m_watermarks) w.WMOnCheck = w.WMType() == 0 ? 1 : 0;

        m_long = m_dir.filePath("long.pdf");
        // qpdf starts from an empty file and appends pages 1-z of the sample once per pass. The
        // output path follows the "--" separator.
        QStringList args{"--empty", "--pages"};
        for (int i = 0; i < 500; ++i) {
            args << test::corpusFile("pysample-pdflatex-4-pages.pdf") << "1-z";
        }
        args << "--" << m_long;
        QProcess qpdf;
        qpdf.start("qpdf", args);
        // Joining 500 inputs can be slow, so it gets up to two minutes.
        QVERIFY(qpdf.waitForFinished(120000));
        QCOMPARE(qpdf.exitCode(), 0);
    }

    void pauseHoldsTheRunAndResumeFinishesIt() {
        const QString path = copyOf(m_long, "paused.pdf");
        const QByteArray before = test::fileDigest(path);
        CPDFDocmentsList documents;
        QVERIFY(AddPdfToList(documents, path));
        ui::BatchRunDialog dialog(documents, m_watermarks, planned(documents));
        QSignalSpy finished(&dialog, &ui::BatchRunDialog::documentFinished);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Adding......."));

        auto* progress = dialog.findChild<QProgressBar*>();
        // Waiting for real progress makes sure the worker has started before Pause is pressed.
        QVERIFY(test::waitUntil([&] { return progress->value() > 0; }, 60000));
        QPushButton* pause = button(&dialog, "Pause");
        QPushButton* stop = button(&dialog, "Stop");
        QTest::mouseClick(pause, Qt::LeftButton);
        QCOMPARE(pause->text(), QStringLiteral("Resume"));
        // Stop stays disabled while paused, so a held run can only be resumed or closed.
        QVERIFY(!stop->isEnabled());
        // Once the worker waits at its checkpoint, what it posted before is the last to show.
        QVERIFY(test::waitUntil([&] { return dialog.runIsHeld(); }, 60000));
        // Updates the worker posted before it stopped at its checkpoint are shown here. After this
        // the bar value must stay fixed.
        QCoreApplication::processEvents();
        const int held = progress->value();
        QVERIFY(finished.isEmpty());
        // An unchanged digest shows that a paused run has not yet written the file.
        QCOMPARE(test::fileDigest(path), before);

        // Closing the window asks to stop; No leaves the run paused as it was.
        auto no = test::answerNextMessageBox(QMessageBox::No);
        dialog.close();
        QVERIFY(no->shown);
        QCOMPARE(pause->text(), QStringLiteral("Resume"));
        QVERIFY(!stop->isEnabled());
        QVERIFY(dialog.runIsHeld());
        QCoreApplication::processEvents();
        // The bar keeps its held value, so answering No did not let the worker move on.
        QCOMPARE(progress->value(), held);
        QVERIFY(finished.isEmpty());

        QTest::mouseClick(pause, Qt::LeftButton);
        QCOMPARE(pause->text(), QStringLiteral("Pause"));
        QVERIFY(stop->isEnabled());
        // The dialog closes itself when the run ends. Stamping all 2,000 pages gets up to four
        // minutes.
        QVERIFY(test::waitUntil([&] { return !dialog.isVisible(); }, 240000));
        QCOMPARE(dialog.results().succeeded, 1);
        QVERIFY(!dialog.results().cancelled);
        QCOMPARE(finished.size(), 1);
        QCOMPARE(documents[0].FileNote, runtext::kSucceeded);
        // A changed digest confirms the resumed run wrote the file.
        QVERIFY(test::fileDigest(path) != before);
    }

    void stopAsksAndNoGoesOnYesLeavesTheDocumentUnchanged() {
        const QString first = copyOf(m_long, "stopped.pdf");
        const QString second = copyOf(test::corpusFile("pysample-minimal-document.pdf"), "b.pdf");
        const QByteArray firstBefore = test::fileDigest(first),
                         secondBefore = test::fileDigest(second);
        CPDFDocmentsList documents;
        QVERIFY(AddPdfToList(documents, first));
        QVERIFY(AddPdfToList(documents, second));
        ui::BatchRunDialog dialog(documents, m_watermarks, planned(documents));
        dialog.show();
        auto* progress = dialog.findChild<QProgressBar*>();
        QVERIFY(test::waitUntil([&] { return progress->value() > 0; }, 60000));

        // No: the run goes on from where it was held.
        auto no = test::answerNextMessageBox(QMessageBox::No);
        QTest::mouseClick(button(&dialog, "Stop"), Qt::LeftButton);
        QVERIFY(no->shown);
        QCOMPARE(no->text, QStringLiteral("Do you want to cancel the process?"));
        QCOMPARE(no->icon, QMessageBox::Question);
        const int afterNo = progress->value();
        // Progress rising past the value read after No shows the run went on.
        QVERIFY(test::waitUntil([&] { return progress->value() > afterNo; }, 60000));

        // Yes: the document being stamped is left as it was and the next one is not started.
        auto yes = test::answerNextMessageBox(QMessageBox::Yes);
        QTest::mouseClick(button(&dialog, "Stop"), Qt::LeftButton);
        QVERIFY(yes->shown);
        // The title and label are compared exactly as the dialog sets them while it waits for the
        // worker to stop.
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Stoping add watermark, Please wait..."));
        QCOMPARE(dialog.findChild<QLabel*>()->text(),
                 QStringLiteral("Stoping add watermark ,Please wait..."));
        // Both buttons are disabled during the stop, so the stop cannot be paused or asked for
        // twice.
        QVERIFY(!button(&dialog, "Pause")->isEnabled());
        QVERIFY(!button(&dialog, "Stop")->isEnabled());
        QVERIFY(test::waitUntil([&] { return !dialog.isVisible(); }, 60000));
        QVERIFY(dialog.results().cancelled);
        QCOMPARE(dialog.results().succeeded, 0);
        // Both digests match. The first document was being stamped and was left unchanged, and the
        // second was never started.
        QCOMPARE(test::fileDigest(first), firstBefore);
        QCOMPARE(test::fileDigest(second), secondBefore);
        // An empty note marks the second document as never processed.
        QCOMPARE(documents[1].FileNote, QString());
    }

    void keysDoNotCloseItAndClosingAsksToStop() {
        const QString path = copyOf(m_long, "keys.pdf");
        CPDFDocmentsList documents;
        QVERIFY(AddPdfToList(documents, path));
        ui::BatchRunDialog dialog(documents, m_watermarks, planned(documents));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* progress = dialog.findChild<QProgressBar*>();
        QVERIFY(test::waitUntil([&] { return progress->value() > 0; }, 60000));
        // Each key goes both to the dialog and to the focused Pause button. Return or Enter could
        // otherwise close the dialog or click the button.
        for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
            QTest::keyClick(&dialog, key);
            QTest::keyClick(button(&dialog, "Pause"), key);
        }
        QVERIFY(dialog.isVisible());
        // The button still reads "Pause", so no key toggled it.
        QCOMPARE(button(&dialog, "Pause")->text(), QStringLiteral("Pause"));

        auto asked = test::answerNextMessageBox(QMessageBox::Yes);
        dialog.close();
        QVERIFY(asked->shown);
        QCOMPARE(asked->text, QStringLiteral("Do you want to cancel the process?"));
        QVERIFY(test::waitUntil([&] { return !dialog.isVisible(); }, 60000));
        QVERIFY(dialog.results().cancelled);
    }

    // Stamps one plain file and one password-protected file, and checks that each outcome is
    // reported as that document ends.
    void reportsEachDocumentsOutcomeAsItEnds() {
        CPDFDocmentsList documents;
        const QString good = copyOf(test::corpusFile("pysample-minimal-document.pdf"), "ok.pdf");
        const QString locked =
            copyOf(test::corpusFile("pysample-libreoffice-writer-password.pdf"), "locked.pdf");
        QVERIFY(AddPdfToList(documents, good));
        QVERIFY(AddPdfToList(documents, locked));
        ui::BatchRunDialog dialog(documents, m_watermarks, planned(documents));
        QSignalSpy started(&dialog, &ui::BatchRunDialog::runStarted);
        QSignalSpy finished(&dialog, &ui::BatchRunDialog::documentFinished);
        dialog.show();
        QVERIFY(test::waitUntil([&] { return !dialog.isVisible(); }, 60000));
        QCOMPARE(started.size(), 1);
        QCOMPARE(finished.size(), 2);
        // Each documentFinished signal carries the document index first and a DocumentResult
        // second.
        QCOMPARE(finished[0][0].toInt(), 0);
        QCOMPARE(finished[0][1].value<DocumentResult>().note, runtext::kSucceeded);
        QCOMPARE(finished[1][1].value<DocumentResult>().note,
                 runtext::kFailedPrefix + runtext::kCodeNeedsPassword);
        QCOMPARE(documents[1].IconIndex, int(kIconFailed));
        QCOMPARE(dialog.results().succeeded, 1);
        QCOMPARE(dialog.results().failed, 1);
    }

  private:
    QString copyOf(const QString& source, const QString& name) {
        const QString target = m_dir.filePath(name);
        // QFile::copy does not overwrite an existing file, so the old target is removed first. A
        // failed copy returns an empty path.
        QFile::remove(target);
        return QFile::copy(source, target) ? target : QString();
    }

    RunParameters planned(CPDFDocmentsList& documents) {
        RunParameters parameters;
        parameters.settings.SetGlblBkFile = 0;
        // Fills the documents' page plans from these settings and the checked watermarks before
        // the dialog takes them.
        buildPagePlans(documents, parameters.settings, m_watermarks);
        return parameters;
    }
};

QTEST_MAIN(BatchRunDialogTest)
#include "batch_run_dialog_test.moc"
