/*
 * Tests the PDF watermark editor: opening sources, page counts and sizes, page lists, passwords
 * and damaged files. `Editor::open` clicks Browse with the file dialog answered, then, while the
 * editor opens the document, a 10 ms timer answers the password dialogs from a list and OKs
 * message boxes, keeping the last box's text. The test waits until the editor reports it is no
 * longer opening the source before reading fields. `threePages` derives a three-page document from
 * the four-page sample once per test object and reuses the file.
 */
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include "pdflib/pdf_library.h"
#include "support/test_paths.h"
#include "ui/controls/number_spin.h"
#include "ui/controls/page_range_edit.h"
#include "ui/documents/password_dialog.h"
#include "ui/editors/pdf_general_page.h"
#include "ui/editors/pdf_watermark_editor.h"
#include "ui/editors/range_page.h"
#include "ui/editors/sized_placement.h"
#include "ui/support/new_entry.h"
#include "ui/support/widget_driving.h"

using namespace vellora;
using namespace vellora::ui;
using namespace vellora::test;

namespace {

QString corpusPath(const QString& name) {
    // Cleaned paths compare equal to what the editor puts in its path field.
    return QDir::cleanPath(corpusFile(name));
}

struct Editor {
    PdfWatermarkEditor dialog;
    Editor() : dialog(newEntry(), {}, -1, nullptr) { showActive(&dialog); }
    static CWatermarkData newEntry() { return test::newEntryOfKind(kPdfKind); }
    SPDFWM record() const { return *dialog.editedEntry().pPDF(); }
    PdfGeneralPage* general() const { return dialog.generalPage(); }
    QString width() const {
        return general()->sizedPlacement()->size()->widthSpin()->edit()->text();
    }
    QString height() const {
        return general()->sizedPlacement()->size()->heightSpin()->edit()->text();
    }

    // Browse..., the file dialog answered with path; then answers what the editor asks while
    // it opens the document: `passwords` typed in turn into the password dialog (an empty one
    // cancels it), and OK on a message box, whose text is returned.
    QString open(const QString& path, QStringList passwords = {}) {
        QString message;
        // A timer, not the waiting loop below, answers: the dialogs run event loops of their own
        // inside it.
        QTimer answering;
        answering.setInterval(10);
        QObject::connect(&answering, &QTimer::timeout, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            // The last box's text wins, since `message` is overwritten on each box.
            if (auto* box = qobject_cast<QMessageBox*>(modal); box && box->isVisible()) {
                message = box->text();
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            } else if (auto* asked = qobject_cast<PasswordDialog*>(modal);
                       asked && asked->isVisible() && !asked->isChecking()) {
                auto* field = asked->findChild<QLineEdit*>();
                // Passwords are used in order; once the list runs out an empty one stands in,
                // which cancels with Escape.
                const QString password = passwords.isEmpty() ? QString() : passwords.takeFirst();
                if (password.isEmpty()) {
                    QTest::keyClick(field, Qt::Key_Escape);
                } else {
                    typeInto(field, password);
                    QTest::keyClick(field, Qt::Key_Return);
                }
            }
        });
        answering.start();
        answerFileDialog(path);
        QTest::mouseClick(dialog.browseButton(), Qt::LeftButton);
        // Waits up to 20000 before giving up, then stops answering.
        waitUntil([&] { return !dialog.isOpeningSource(); }, 20000);
        answering.stop();
        return message;
    }
};

}  // namespace

class PdfEditorTest : public QObject {
    Q_OBJECT
    QTemporaryDir m_folder;

    // A three-page document made from the four-page sample.
    QString threePages() {
        const QString path = m_folder.filePath("three.pdf");
        // Made once; later calls reuse the file in the temporary folder.
        if (QFile::exists(path)) return path;
        PdfLibrary library;
        // Any result other than 1 from loading returns an empty path, which the caller's check
        // catches.
        if (library.LoadFromFile(corpusPath("pysample-pdflatex-4-pages.pdf")) != 1) return {};
        // Removes the last page, leaving pages 1 to 3.
        library.DeletePages(4, 1);
        library.SaveToFile(path);
        return path;
    }

  private slots:
    void aSourceGivesItsPageCountAndFirstPageSize() {
        Editor editor;
        QCOMPARE(editor.open(corpusPath("pysample-pdflatex-4-pages.pdf")), QString());
        QCOMPARE(editor.dialog.pdfEdit()->text(), corpusPath("pysample-pdflatex-4-pages.pdf"));
        // A4 at 75 dots per inch is 620 x 877 pixels, shown 72 to the inch.
        QCOMPARE(editor.width(), QStringLiteral("8.61"));
        QCOMPARE(editor.height(), QStringLiteral("12.18"));
        QCOMPARE(editor.record().PageCount, 4);
        click(editor.general()->allPagesButton());
        // All pages lists every page from 1 to the count.
        QCOMPARE(editor.record().arrRange, (QList<int>{1, 2, 3, 4}));
        QVERIFY(!pressOk(&editor.dialog)->shown);
        QCOMPARE(editor.record().Path, corpusPath("pysample-pdflatex-4-pages.pdf"));
        QCOMPARE(editor.record().Password, QString());
    }

    void chosenSourcePagesDropRepeatsAndPagesBeyondTheEnd() {
        const QString source = threePages();
        QVERIFY(!source.isEmpty());
        Editor editor;
        editor.open(source);
        QCOMPARE(editor.record().PageCount, 3);
        click(editor.general()->chosenPagesButton());
        QVERIFY(editor.general()->sourcePages()->isEnabled());
        typeInto(editor.general()->sourcePages(), "2,2,5,1");
        QVERIFY(!pressOk(&editor.dialog)->shown);
        // On a three-page source, "2,2,5,1" keeps pages 1 and 2 once each, in order; 5 is dropped
        // as beyond the end. The typed text is kept as written.
        QCOMPARE(editor.record().arrRange, (QList<int>{1, 2}));
        QCOMPARE(editor.record().RangeSel, 0);
        QCOMPARE(editor.record().Range, QStringLiteral("2,2,5,1"));
    }

    void aWrongPasswordIsAskedAgain() {
        Editor editor;
        const QString locked = corpusPath("qpdf-enc-rc4-128-user-view-owner-master.pdf");
        // "wrong" is refused and asked again; "view" opens the document and is stored as its
        // password.
        editor.open(locked, {"wrong", "view"});
        QCOMPARE(editor.dialog.pdfEdit()->text(), locked);
        QCOMPARE(editor.record().Password, QStringLiteral("view"));
        QCOMPARE(editor.record().PageCount, 30);
        // 638 / 72 = 8.86 and 825 / 72 = 11.46.
        QCOMPARE(editor.width(), QStringLiteral("8.86"));  // US letter, 638 x 825 pixels
        QCOMPARE(editor.height(), QStringLiteral("11.46"));
    }

    void cancellingThePasswordEmptiesThePath() {
        Editor editor;
        // The empty second answer cancels the dialog, which clears the path.
        editor.open(corpusFile("pysample-libreoffice-writer-password.pdf"), {"nope", ""});
        QCOMPARE(editor.dialog.pdfEdit()->text(), QString());
        auto refused = pressOk(&editor.dialog);
        QCOMPARE(refused->text, QStringLiteral("Please select a PDF document."));
        QTRY_VERIFY(editor.dialog.pdfEdit()->hasFocus());
    }

    void aDamagedFileIsRefusedWithItsReason() {
        Editor editor;
        const QString refused = editor.open(corpusFile("qpdf-issue-99.pdf"));
        // The library's reason follows the program's own line.
        const QString opening = QStringLiteral("The PDF document cannot be opened.\n");
        QVERIFY2(refused.startsWith(opening), qPrintable(refused));
        // Some reason must follow the program's own line.
        QVERIFY(!refused.mid(opening.size()).trimmed().isEmpty());
        QCOMPARE(editor.dialog.pdfEdit()->text(), QString());
    }

    void pageListsAreCheckedAfterTheSource() {
        Editor editor;
        editor.open(corpusFile("pysample-minimal-document.pdf"));
        clickTab(editor.dialog.tabs(), 1);
        click(editor.dialog.rangePage()->pageListButton());
        // An empty page list on the range tab is refused, and that tab stays current.
        QCOMPARE(pressOk(&editor.dialog)->text, QStringLiteral("Please enter Page No."));
        QCOMPARE(editor.dialog.tabs()->currentIndex(), 1);
        typeInto(editor.dialog.rangePage()->listEdit(), "1");

        clickTab(editor.dialog.tabs(), 0);
        click(editor.general()->chosenPagesButton());
        clickTab(editor.dialog.tabs(), 1);
        // An empty chosen-pages field on the first tab is caught before the range tab, so OK
        // switches back to tab 0 and focuses that field.
        QCOMPARE(pressOk(&editor.dialog)->text, QStringLiteral("Please enter Page No."));
        QCOMPARE(editor.dialog.tabs()->currentIndex(), 0);
        QTRY_VERIFY(editor.general()->sourcePages()->hasFocus());
    }
};

QTEST_MAIN(PdfEditorTest)
#include "pdf_editor_test.moc"
