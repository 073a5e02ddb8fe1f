#pragma once

#include <QString>

#include <vector>

#include "documents/pdf_documents_data.h"
#include "engine/run_parameters.h"

namespace vellora {

// Where a run writes for one document.
struct DocumentTargets {
    bool backUp = false;  // the settings ask for a backup copy
    QString backupPath;   // where it goes; empty when there is no place for it
    QString outputPath;   // the file saved (save modes); empty when nothing is saved
    // The first entry of the same file when the list holds it more than once (by any path or
    // link): this entry is not stamped, so that no file is stamped twice. -1: none.
    int duplicateOf = -1;
};

// Works out the backup and output paths of every document of a run, in list order, before the
// first one is stamped, so that the names do not depend on which worker takes which document.
// Within one run no document writes where another document's original, backup or output is:
//  - a backup goes beside its source as "NAME.BAK.pdf" or into the backup folder under the
//    document's own name; when that path is already taken, in the run or on the disk (a backup
//    is the only copy of an original: none is ever replaced), "(1)", "(2)" ... go before the
//    extension ("r(1).pdf", "r.BAK(1).pdf");
//  - a save-as output is named as the mode says, and numbered the same way when taken;
//  - paths are compared without regard to letter case, so a run is as safe on a disk that
//    ignores it.
// A document may still save onto its own original (saving in place). A file listed again is a
// duplicate of its first entry, with no paths of its own.
// The folder the settings put backups into; empty when backups go beside the documents or none
// are made.
QString backupFolderOf(const SSetting& settings);

std::vector<DocumentTargets> planRunTargets(const CPDFDocmentsList& documents,
                                            const RunParameters& parameters);

}  // namespace vellora
