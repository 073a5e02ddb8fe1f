#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

#include "model/data_folder.h"
#include "support/test_paths.h"
#include "ui/documents/document_list_pane.h"
#include "ui/shell/main_window.h"
#include "ui/shell/session_end.h"
#include "ui/support/modal_answers.h"

using namespace vellora;

// The end of the desktop session: the library and the settings are written without a question,
// even while the quit question is showing, and the window, still shown with its documents when
// the program ends, goes without touching what it owned. Its own program, since it ends the
// event loop.
class SessionEndTest : public QObject {
    Q_OBJECT
  private slots:
    void aTerminationSignalSavesWithoutAsking() {
        QTemporaryDir data;
        QVERIFY(data.isValid());
        QVERIFY(QFile::copy(test::sourceFile("examples/sample-watermarks.wlis"),
                            data.filePath("RunVar.ini")));
        ui::MainWindow window(DataFolder::at(data.path()));
        ui::saveWhenSessionEnds(window);
        window.addFiles({test::corpusFile("pysample-minimal-document.pdf")});
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        CWatermarkData renamed = window.library().at(0);
        renamed.WMName = QStringLiteral("Renamed since the start");
        window.library().replace(0, std::move(renamed));
        SSetting settings = window.settings();
        settings.SetGlPageSc = 42;
        window.applySettings(settings);

        // The user had asked to quit and not answered yet when the session ends.
        bool questionShown = false;
        test::onNextModal([&](QWidget* modal) {
            questionShown = qobject_cast<QMessageBox*>(modal) != nullptr;
            std::raise(SIGTERM);
        });
        window.close();
        QVERIFY(questionShown);

        QFile saved(data.filePath("RunVar.ini"));
        QVERIFY(saved.open(QIODevice::ReadOnly));
        const QByteArray text = saved.readAll();
        QVERIFY2(text.contains("WMName=Renamed since the start"), text.constData());
        QVERIFY(text.contains("SetGlPageSc=42"));

        // The list changed just before the end: the window goes with its rows not laid out yet.
        window.documentPane()->refreshList();
    }
};

QTEST_MAIN(SessionEndTest)
#include "session_end_test.moc"
