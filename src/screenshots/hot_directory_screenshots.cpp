/*
 * Builds a scratch office: a folder tree, a data folder copied from the sample library and two
 * hot-directory records. It then opens the Hot Directories window, clicks Start, and drops in
 * three sample documents and one cut-short PDF. Once the done and failed folders hold the awaited
 * counts, it saves that window, the first record's dialog and the settings sheet's second tab
 * through `save`. The waits, the damaged file's writing and each save are folded into the returned
 * flag; copies and mkpath results are not.
 */
#include "screenshots/hot_directory_screenshots.h"

#include <QFile>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>

#include "hotdirs/hot_directory.h"
#include "model/data_folder.h"
#include "settings/run_variables_file.h"
#include "ui/hotdirs/hot_directories_window.h"
#include "ui/hotdirs/hot_directory_dialog.h"
#include "ui/shell/main_window.h"
#include "ui/shell/settings_sheet.h"

namespace vellora::screenshots {

bool saveHotDirectoryScreenshots(const QDir& source, const QString& work, const SaveWindow& save) {
    // Folders named as an office would name them, the sample library as the watermarks.
    const QDir root(work + QStringLiteral("/Invoices"));
    // "../Scans" made through root lands beside Invoices, not inside it; the scans record below
    // cleans the same path.
    for (const char* folder : {"Incoming", "Stamped", "Done", "Failed", "../Scans"})
        root.mkpath(QString::fromLatin1(folder));
    const QString data = work + QStringLiteral("/hot-data");
    QDir().mkpath(data);
    // The main window is opened later on this data folder, so the library and its files must be in
    // place before it.
    QFile::copy(source.filePath(QStringLiteral("examples/sample-watermarks.wlis")),
                data + QStringLiteral("/RunVar.ini"));
    QFile::copy(source.filePath(QStringLiteral("examples/sample-logo.png")),
                data + QStringLiteral("/sample-logo.png"));
    QFile::copy(source.filePath(QStringLiteral("examples/sample-stamp.pdf")),
                data + QStringLiteral("/sample-stamp.pdf"));
    HotDirectory invoices;
    invoices.inFolder = root.filePath(QStringLiteral("Incoming"));
    invoices.outFolder = root.filePath(QStringLiteral("Stamped"));
    invoices.doneFolder = root.filePath(QStringLiteral("Done"));
    invoices.errorFolder = root.filePath(QStringLiteral("Failed"));
    invoices.jobs = 2;
    HotDirectory scans;
    scans.inFolder = QDir::cleanPath(root.filePath(QStringLiteral("../Scans")));
    // This record sets only an in folder and the save-in-place action.
    scans.action = HotDirectory::Action::SaveInPlace;
    QString error;
    // Written before the main window is built on the data folder; later steps fold into ok with
    // &=.
    bool ok = saveHotDirectories(data + QLatin1Char('/') + QLatin1String(kHotDirectoriesFileName),
                                 {invoices, scans}, error);

    ui::MainWindow window(DataFolder::at(data));
    window.showHotDirectories();
    ui::HotDirectoriesWindow* hot = window.hotDirectoriesWindow();
    auto* folders = hot->findChild<QTreeWidget*>();
    folders->setCurrentItem(folders->topLevelItem(0));
    ok &= QTest::qWaitForWindowExposed(hot);
    // Every button labelled Start is clicked.
    for (QPushButton* button : hot->findChildren<QPushButton*>()) {
        if (button->text() == QStringLiteral("Start")) QTest::mouseClick(button, Qt::LeftButton);
    }
    // Three documents and a file that only claims to be one arrive.
    for (const char* name : {"invoice.pdf", "letter.pdf", "report.pdf"}) {
        QFile::copy(source.filePath(QStringLiteral("examples/documents/") + QLatin1String(name)),
                    invoices.inFolder + QLatin1Char('/') + QLatin1String(name));
    }
    QFile damaged(invoices.inFolder + QStringLiteral("/scan-0042.pdf"));
    // The file holds just a PDF header line and a comment, not a whole document.
    ok &= damaged.open(QIODevice::WriteOnly) && damaged.write("%PDF-1.7\n% cut short\n") > 0;
    damaged.close();
    const auto filesIn = [](const QString& folder) {
        return QDir(folder).entryList(QDir::Files).size();
    };
    // Success needs exactly three files in Done and two in Failed within 120000 ms; any other
    // counts keep waiting until the timeout and clear ok.
    ok &= QTest::qWaitFor(
        [&] { return filesIn(invoices.doneFolder) == 3 && filesIn(invoices.errorFolder) == 2; },
        120000);
    // A half-second pause before the grab.
    QTest::qWait(500);
    ok &= save(hot, QStringLiteral("hot-directories.png"));

    ui::HotDirectoryDialog dialog(invoices, window.watermarks(), {}, hot);
    ok &= save(&dialog, QStringLiteral("hot-directory-dialog.png"));

    // The three start-up flags are set to 1 on this copy before the sheet is built from it; tab
    // index 1 is the sheet's second tab.
    SSetting settings = window.settings();
    settings.SetSaModeRd = 1;
    settings.SetSaMinimized = 1;
    settings.SetSaAutoRun = 1;
    ui::SettingsSheet sheet(settings, window.extendedSettings(), &window);
    sheet.findChild<QTabWidget*>()->setCurrentIndex(1);
    ok &= save(&sheet, QStringLiteral("settings-startup.png"));
    return ok;
}

}  // namespace vellora::screenshots
