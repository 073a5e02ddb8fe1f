/*
 * Runs the main window's actions through start(). It rebuilds the page plans, records and signals
 * the mode, then collects what that mode needs: a yes/no question, a save path or print options.
 * If any of these is cancelled, nothing runs. Otherwise a modal BatchRunDialog runs the documents,
 * and its progress signals are passed on to this object's signals; afterwards warnings are shown,
 * then either a cancellation notice or the end prompt from openResults.
 */
#include "ui/shell/action_runner.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "engine/page_plan.h"
#include "ui/common/message_boxes.h"
#include "ui/common/show_in_folder.h"
#include "ui/shell/batch_run_dialog.h"
#include "ui/shell/run_warnings.h"
#include "ui/shell/web_addresses.h"

namespace vellora::ui {

namespace {

// The messages are marked with QT_TRANSLATE_NOOP in this class's context, so tr() on them inside
// the class's methods finds their translations.
const char* const kAskWithBackup = QT_TRANSLATE_NOOP(
    "vellora::ui::ActionRunner", "Do you want to add watermark on the source file?");
const char* const kAskWithoutBackup =
    QT_TRANSLATE_NOOP("vellora::ui::ActionRunner",
                      "Do you want to add watermark on the source file without backup?\n\n"
                      "You can set the backup options in Settings.");
const char* const kAskRemoveWithBackup =
    QT_TRANSLATE_NOOP("vellora::ui::ActionRunner",
                      "Remove the watermarks Vellora added from all documents in the list?");
const char* const kAskRemoveWithoutBackup =
    QT_TRANSLATE_NOOP("vellora::ui::ActionRunner",
                      "Remove the watermarks Vellora added from all documents in the list, "
                      "without backup?\n\nYou can set the backup options in Settings.");
// The placeholders are filled in order: succeeded, nothing to remove, failed.
const char* const kRemovalFinished =
    QT_TRANSLATE_NOOP("vellora::ui::ActionRunner",
                      "Removing watermarks finished.\n\nWatermarks removed: %1\n"
                      "No watermarks to remove: %2\nFailed: %3\n\n"
                      "Do you want to open the directory?");
const char* const kFinishedOpenFolder = QT_TRANSLATE_NOOP(
    "vellora::ui::ActionRunner",
    "Add Wartermark to PDF documents finished.\n\nDo you want to open the directory?");
const char* const kPrintFinished =
    QT_TRANSLATE_NOOP("vellora::ui::ActionRunner", "Print PDFs finished.");
const char* const kUserCancelled =
    QT_TRANSLATE_NOOP("vellora::ui::ActionRunner", "User cancel the process!");
const char* const kNoPrinter =
    QT_TRANSLATE_NOOP("vellora::ui::ActionRunner",
                      "No printer is available. Please add a printer, then print again.");

}  // namespace

ActionRunner::ActionRunner(QWidget* window, CPDFDocmentsList& documents,
                           const CWatermarkList& watermarks, const SSetting& settings,
                           const ExtendedSettings& extendedSettings)
    : QObject(window),
      m_window(window),
      m_documents(documents),
      m_watermarks(watermarks),
      m_settings(settings),
      m_extendedSettings(extendedSettings) {}

void ActionRunner::start(RunMode mode) {
    // The plans are rebuilt and the mode is recorded and signalled before any question, so even a
    // cancelled question leaves both updated.
    buildPagePlans(m_documents, m_settings, m_watermarks);
    m_lastAction = mode;
    emit lastActionChanged(mode);

    RunParameters parameters;
    parameters.mode = mode;
    parameters.settings = m_settings;
    parameters.breakSignatures = m_extendedSettings.breakSignatures;
    parameters.replaceSameName = m_extendedSettings.replaceSameName;
    // Every case can return early, and then no run takes place.
    switch (mode) {
        case RunMode::Save:
        case RunMode::RemoveWatermarks:
            if (!confirmInPlace(mode)) return;
            break;
        case RunMode::SaveAs: {
            const std::optional<QString> path = askSaveAsPath();
            if (!path) return;
            parameters.saveAsPath = *path;
            break;
        }
        case RunMode::Print:
        case RunMode::SaveAndPrint:
            if (!askPrintOptions(parameters)) return;
            break;
    }

    // The dialog is local and exec() blocks; the signal-to-signal connections pass its progress on
    // only while it is open.
    BatchRunDialog dialog(m_documents, m_watermarks, parameters, m_window);
    connect(&dialog, &BatchRunDialog::runStarted, this, &ActionRunner::runStarted);
    connect(&dialog, &BatchRunDialog::documentStarted, this, &ActionRunner::documentStarted);
    connect(&dialog, &BatchRunDialog::documentFinished, this, &ActionRunner::documentFinished);
    dialog.exec();

    // Outcomes stand, but what a document went without is said before the end prompt.
    const QString warnings = runWarningsText(m_documents, dialog.documentResults(), mode);
    if (!warnings.isEmpty()) warn(m_window, warnings);
    const RunResults results = dialog.results();
    // A cancelled run shows its warnings and then only the cancellation notice, without the end
    // prompt.
    if (results.cancelled) {
        inform(m_window, tr(kUserCancelled));
        return;
    }
    openResults(mode, results, parameters, dialog.documentResults());
}

bool ActionRunner::confirmInPlace(RunMode mode) {
    // A nonzero SetGlblBkFile picks the question that mentions backups.
    const bool backup = m_settings.SetGlblBkFile != 0;
    if (mode == RunMode::RemoveWatermarks) {
        return askYesNo(m_window, tr(backup ? kAskRemoveWithBackup : kAskRemoveWithoutBackup));
    }
    return askYesNo(m_window, tr(backup ? kAskWithBackup : kAskWithoutBackup));
}

// Returns no value when the dialog is cancelled or nothing was selected; a name typed without a
// suffix gets ".pdf".
std::optional<QString> ActionRunner::askSaveAsPath() {
    QFileDialog dialog(m_window);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilter(tr("All Flies (*.pdf)"));
    dialog.setDefaultSuffix(QStringLiteral("pdf"));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return {};
    return dialog.selectedFiles().first();
}

// Sets printer, copies and collation; the first and last page are set only when a page range was
// chosen, and otherwise keep the values RunParameters starts with.
bool ActionRunner::askPrintOptions(RunParameters& parameters) {
    // Without a printer every document would fail to print: the run is not started at all.
    if (QPrinterInfo::availablePrinterNames().isEmpty()) {
        warn(m_window, tr(kNoPrinter));
        return false;
    }
    QPrinter printer;
    QPrintDialog dialog(&printer, m_window);
    // The page range the user may enter is bounded to pages 1 to 5000.
    dialog.setMinMax(1, 5000);
    dialog.setOption(QAbstractPrintDialog::PrintSelection, false);
    dialog.setOption(QAbstractPrintDialog::PrintCurrentPage, false);
    dialog.setOption(QAbstractPrintDialog::PrintToFile, false);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, true);
    dialog.setOption(QAbstractPrintDialog::PrintCollateCopies, true);
    if (dialog.exec() != QDialog::Accepted) return false;
    // The dialog can be accepted without a printer name, which is treated like having no printer
    // at all.
    if (printer.printerName().isEmpty()) {
        warn(m_window, tr(kNoPrinter));
        return false;
    }
    parameters.printer = printer.printerName();
    parameters.copies = printer.copyCount();
    parameters.collate = printer.collateCopies();
    if (printer.printRange() == QPrinter::PageRange) {
        parameters.firstPage = printer.fromPage();
        parameters.lastPage = printer.toPage();
    }
    return true;
}

// Print ends with a notice only; the other modes ask whether to open the result, then show the
// first document for in-place modes, the folder of the save path for several Save As outputs, or
// the one written file.
void ActionRunner::openResults(RunMode mode, const RunResults& results,
                               const RunParameters& parameters,
                               const std::vector<DocumentResult>& outcomes) {
    if (mode == RunMode::Print) {
        QMessageBox box(QMessageBox::Question, kProgramCaption, tr(kPrintFinished), QMessageBox::Ok,
                        m_window);
        box.exec();
        return;
    }
    // A document with nothing to remove is no failure: the counts say so apart.
    const QString finished = mode == RunMode::RemoveWatermarks ? tr(kRemovalFinished)
                                                                     .arg(results.succeeded)
                                                                     .arg(results.nothingToRemove)
                                                                     .arg(results.failed)
                                                               : tr(kFinishedOpenFolder);
    if (!askYesNo(m_window, finished)) return;
    if (mode != RunMode::SaveAs) {
        // An empty document list opens nothing.
        if (!m_documents.isEmpty()) showInFolder(m_documents.first().FilePath);
        return;
    }
    // With more than one output there is no single file to select, so the folder is opened
    // instead.
    if (results.succeeded > 1) {
        openLocalFile(QFileInfo(parameters.saveAsPath).absolutePath());
        return;
    }
    // The file written, which may carry ".pdf" appended to the name that was typed.
    QString written = parameters.saveAsPath;
    // The first document with an output path wins; typing "report" can give "report.pdf".
    for (const DocumentResult& outcome : outcomes) {
        if (!outcome.outputPath.isEmpty()) {
            written = outcome.outputPath;
            break;
        }
    }
    showInFolder(written);
}

}  // namespace vellora::ui
