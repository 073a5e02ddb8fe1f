#pragma once

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

#include "model/settings_record.h"

namespace vellora {

// RemoveWatermarks takes off what earlier runs stamped, saving in place like Save.
enum class RunMode : int {
    Save = 0,
    SaveAs = 1,
    Print = 2,
    SaveAndPrint = 4,
    RemoveWatermarks = 5
};

// What the caller sets before a run.
struct RunParameters {
    RunMode mode = RunMode::Save;
    QString saveAsPath;  // mode SaveAs
    // Mode SaveAs into a folder instead: each document keeps its own file name there.
    QString saveAsFolder;
    int firstPage = -1;  // print range; both -1 for all pages
    int lastPage = -1;
    int copies = 1;
    bool collate = true;
    QString printer;  // CUPS destination; empty: the default one
    SSetting settings;
    // Documents stamped at the same time, each by its own worker and PDF library.
    int jobs = 1;
    // Tried on link-target PDF files to read their page count. Kept as a setting so that files
    // protected with the password other copies of the program use still count their pages.
    QString linkTargetPassword = QStringLiteral("mivul");
    // A signed document that cannot be stamped by appending (so that its signatures stay valid)
    // is rewritten, its signatures broken, instead of failing.
    bool breakSignatures = false;
    // Before stamping, the marks that earlier runs left of each watermark being stamped (by
    // name) are taken off, so a watermark stamped again replaces itself instead of stacking.
    bool replaceSameName = false;
    // Mode RemoveWatermarks: the names of the watermarks to take off; empty: all of them.
    QStringList removeOnly;
    // The local date and time the macros use; invalid means "now" when the run starts.
    QDateTime now;
    // The records were made from the files' names alone (unreadPdfRecord): a document that turns
    // out to need a password when it is loaded fails as a record that needs one would ("102").
    bool recordsFromNamesOnly = false;
    // Temporary files that killed runs left in the folders the run writes to are removed first.
    // Off for a shard of a run split over many processes: its siblings write into the same
    // folders at the same time, so a temporary file there may be one they still need.
    bool removeStaleTemporaryFiles = true;
};

enum class DocumentOutcome {
    Succeeded,
    LoadFailed,     // "101"
    NeedsPassword,  // "102"
    SaveFailed,     // "103"
    PrintFailed,    // "104"
    // Backups were asked for and the copy could not be made, so the document was left as it was
    // rather than overwritten without one.
    BackupFailed,
    // The file was listed before: it is stamped once, as that entry.
    Duplicate,
    Stopped,  // left unsaved by a stop; its row keeps the texts set so far
    // Mode RemoveWatermarks: the document carries none (of those named); it is left as it was.
    NothingToRemove,
};

// A ticked watermark that a document was stamped without, and why (a picture or source PDF that
// cannot be read, a font that cannot be found).
struct LeftOutWatermark {
    int index = -1;  // in the run's watermark list
    QString name;
    QString reason;

    bool operator==(const LeftOutWatermark&) const = default;
};

struct DocumentResult {
    DocumentOutcome outcome = DocumentOutcome::Stopped;
    QString note;  // the list's "Information" text ("" when stopped)
    int iconIndex = -1;
    QString outputPath;  // the file written (save modes), empty otherwise
    QString detail;      // why it failed, for a terminal; never holds a password
    // What the user should know although the outcome stands: watermarks the document went
    // without, and other warnings (a backup that failed where the original stays unchanged).
    QList<LeftOutWatermark> leftOut;
    QStringList warnings;
    int pages = -1;      // the document's page count once it was loaded; -1 when it was not
    QString backupPath;  // the backup copy made; empty when none was
};

struct RunResults {
    int succeeded = 0;
    int failed = 0;
    int duplicates = 0;       // entries left alone because their file was listed before
    int nothingToRemove = 0;  // mode RemoveWatermarks: documents that carried no watermark
    bool cancelled = false;
};

}  // namespace vellora
