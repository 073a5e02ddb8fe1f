/*
 * Starts the graphical program. The command line is read on a console-only application first, then
 * the real QApplication is made. The main window opens on the data folder chosen by option,
 * environment variable or default. It is placed on the screen under the cursor, registered with
 * saveWhenSessionEnds, and given any FILE arguments after the event loop starts.
 */
#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QScreen>
#include <QTextStream>
#include <QTimer>

#include "model/data_folder.h"
#include "settings/installed_data_file.h"
#include "ui/shell/main_window.h"
#include "ui/shell/program_icon.h"
#include "ui/shell/session_end.h"

namespace {

// dataFolder is empty when neither the option nor the variable was given; it is passed to
// DataFolder::chosenOrStandard as it is.
struct Options {
    QString dataFolder;
    QStringList files;
};

// Reads the command line before any window exists, so that --help and --version work without a
// display. Exits for those two and for a wrong option.
Options readCommandLine(int argc, char** argv) {
    // The probe is destroyed when this function returns, before main makes its QApplication; Qt
    // allows only one application object at a time.
    QCoreApplication probe(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("Vellora"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VELLORA_VERSION));
    QCommandLineParser parser;
    const QString guide = vellora::installedDataFile(QStringLiteral("help.pdf"));
    parser.setApplicationDescription(
        QStringLiteral("Stamps watermarks onto batches of PDF documents.\n"
                       "The FILEs are put into the document list.\n"
                       "User guide: ") +
        (guide.isEmpty() ? QStringLiteral("not installed") : guide));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption dataFolderOption(
        QStringLiteral("data-folder"),
        QStringLiteral("Keep the watermark list and the settings in FOLDER instead of "
                       "~/Documents/Quenby Software/Watermark (also: VELLORA_DATA_FOLDER)."),
        QStringLiteral("FOLDER"));
    parser.addOption(dataFolderOption);
    parser.addPositionalArgument(QStringLiteral("FILE"), QStringLiteral("PDF files to add."),
                                 QStringLiteral("[FILE.pdf...]"));
    // process() prints and exits for --help, --version and unknown options, so the program ends
    // here before any display is opened.
    parser.process(probe);

    Options options;
    // The option wins over the environment variable. An unset variable gives an empty string.
    options.dataFolder = parser.isSet(dataFolderOption)
                             ? parser.value(dataFolderOption)
                             : qEnvironmentVariable(VELLORA_DATA_FOLDER_VARIABLE);
    for (const QString& file : parser.positionalArguments()) {
        // Relative FILE names are made absolute against the working directory at start-up.
        options.files << QDir().absoluteFilePath(file);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = readCommandLine(argc, argv);

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellora"));
    QApplication::setApplicationVersion(QStringLiteral(VELLORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vellora"));
    QApplication::setWindowIcon(vellora::ui::programIcon());

    vellora::ui::MainWindow window(vellora::DataFolder::chosenOrStandard(options.dataFolder));
    vellora::ui::saveWhenSessionEnds(window);

    // The window is placed on the screen under the mouse, else on the primary screen. With no
    // screen at all it is shown unplaced.
    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) window.placeOnScreen(screen->geometry());
    window.show();
    window.applyStartMode();
    // Added once the event loop runs: adding shows a progress dialog with a loop of its own, and
    // a termination that comes meanwhile must end the main loop too.
    if (!options.files.isEmpty()) {
        // options is captured by reference; this holds because it lives in main until exec()
        // returns.
        QTimer::singleShot(0, &window, [&window, &options] { window.addFiles(options.files); });
    }
    return app.exec();
}
