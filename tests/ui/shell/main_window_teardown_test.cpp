#include <QTemporaryDir>
#include <QTest>

#include <memory>

#include "documents/pdf_documents_data.h"
#include "model/data_folder.h"
#include "model/watermark_data.h"
#include "shell/run_variables_file.h"
#include "shell/settings.h"
#include "ui/shell/main_window.h"

#include "support/test_paths.h"

using namespace vellora;

// A window still showing when it is destroyed (the program ends on a termination signal): its
// panes hide while it goes, and must not read the lists it held any more.
class MainWindowTeardownTest : public QObject {
    Q_OBJECT
  private slots:
    void aShownWindowWithRowsInBothListsIsDestroyedCleanly() {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        CWatermarkList library(1);
        library[0].SetType(kTextKind);
        library[0].setName(QStringLiteral("Logo"));
        library[0].WMOnCheck = 1;
        QVERIFY(SaveRunVariables(library, SSetting{}, dir.filePath(QStringLiteral("RunVar.ini"))));

        auto window = std::make_unique<ui::MainWindow>(DataFolder::at(dir.path()));
        window->resize(900, 700);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->addFiles({test::corpusFile(QStringLiteral("pysample-minimal-document.pdf")),
                          test::corpusFile(QStringLiteral("pysample-pdflatex-4-pages.pdf"))});
        QCOMPARE(window->documents().size(), 2);
        QCOMPARE(window->watermarks().size(), 1);
        QVERIFY(window->isVisible());
        window.reset();  // under the address sanitizer a read of the freed lists ends the test
    }
};

QTEST_MAIN(MainWindowTeardownTest)
#include "main_window_teardown_test.moc"
