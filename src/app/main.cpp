#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QScreen>
#include <QSessionManager>
#include <QSocketNotifier>
#include <QTextStream>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>
#include <csignal>

#include "model/data_folder.h"
#include "shell/installed_data_file.h"
#include "ui/shell/main_window.h"
#include "ui/shell/program_icon.h"

namespace {

// A termination signal (the session ending, a system shutdown) is turned into an event of the
// window's thread through a socket pair, where the library and the settings are saved.
int g_signalSocket[2] = {-1, -1};

void onTerminationSignal(int) {
    const char byte = 1;
    [[maybe_unused]] const ssize_t written = ::write(g_signalSocket[0], &byte, 1);
}

void saveWhenTerminated(vellora::ui::MainWindow& window) {
    if (::socketpair(AF_UNIX, SOCK_STREAM, 0, g_signalSocket) != 0) return;
    auto* notifier = new QSocketNotifier(g_signalSocket[1], QSocketNotifier::Read, &window);
    QObject::connect(notifier, &QSocketNotifier::activated, &window, [&window, notifier] {
        char byte;
        [[maybe_unused]] const ssize_t read = ::read(g_signalSocket[1], &byte, 1);
        notifier->setEnabled(false);
        window.saveLibraryAndSettings();
        QApplication::exit(0);
    });
    struct sigaction action = {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGHUP, &action, nullptr);
}

struct Options {
    QString dataFolder;
    QStringList files;
};

// Reads the command line before any window exists, so that --help and --version work without a
// display. Exits for those two and for a wrong option.
Options readCommandLine(int argc, char** argv) {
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
    parser.process(probe);

    Options options;
    if (parser.isSet(dataFolderOption)) {
        options.dataFolder = QDir(parser.value(dataFolderOption)).absolutePath();
    }
    for (const QString& file : parser.positionalArguments()) {
        options.files << QDir().absoluteFilePath(file);
    }
    return options;
}

}  // namespace

int main(int argc, char** argv) {
    const Options options = readCommandLine(argc, argv);
    if (!options.dataFolder.isEmpty()) {
        qputenv(VELLORA_DATA_FOLDER_VARIABLE, options.dataFolder.toLocal8Bit());
    }

    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Vellora"));
    QApplication::setApplicationVersion(QStringLiteral(VELLORA_VERSION));
    QApplication::setDesktopFileName(QStringLiteral("vellora"));
    QApplication::setWindowIcon(vellora::ui::programIcon());

    vellora::ui::MainWindow window(vellora::DataFolder::standard());
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &window,
                     [&window](QSessionManager&) { window.saveLibraryAndSettings(); });
    saveWhenTerminated(window);

    QScreen* screen = QGuiApplication::screenAt(QCursor::pos());
    if (!screen) screen = QGuiApplication::primaryScreen();
    if (screen) window.placeOnScreen(screen->geometry());
    window.show();
    // Added once the event loop runs: adding shows a progress dialog with a loop of its own, and
    // a termination that comes meanwhile must end the main loop too.
    if (!options.files.isEmpty()) {
        QTimer::singleShot(0, &window, [&window, &options] { window.addFiles(options.files); });
    }
    return app.exec();
}
