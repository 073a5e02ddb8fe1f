#pragma once

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <functional>

#include "documents/pdf_documents_data.h"
#include "engine/run_parameters.h"
#include "engine/run_targets.h"
#include "model/watermark_data.h"
#include "pdflib/atomic_file.h"

namespace vellora {

class PdfLibrary;
class RunControl;

// The document list's text and icon for an outcome of a run of that mode.
DocumentResult documentResultFor(DocumentOutcome outcome, RunMode mode = RunMode::Save);

// What one document reports while it is being stamped.
struct DocumentEvents {
    std::function<void(const QString& caption)> caption;
    std::function<void(const QString& status)> status;
    std::function<void(int value, int maximum)> progress;
};

// Stamps the documents of a run one after the other with one PDF library: load, page scaling,
// preparation of each watermark, the page plan, document information, protection, then the new
// file written and read back, the backup, and saving or printing by the run's mode.
//
// The backup is made once the document has opened and its new version is written, never for a
// document that stays as it was; it never replaces an existing file. When backups are asked for
// and the copy cannot be made, a document whose original would be overwritten is left as it was
// and fails. Whatever goes wrong inside (the library never throws,
// but the memory may run out) ends that document with a failure, never the run.
class DocumentStamper {
  public:
    DocumentStamper(PdfLibrary& library, const RunParameters& parameters,
                    const CWatermarkList& watermarks, RunControl& control);

    // `targets` say where the backup and the output go (planRunTargets). With `written`, a save
    // writes the whole file and leaves it in *written, waiting to replace its target (the result
    // then tells what the document comes to once it is committed); without, the target is
    // replaced before stamp() returns.
    DocumentResult stamp(const CPDFDocmentsData& record, const DocumentTargets& targets,
                         const DocumentEvents& events, PendingFile* written = nullptr);

  private:
    DocumentResult stampDocument(const CPDFDocmentsData& record, const DocumentTargets& targets,
                                 const DocumentEvents& events, DocumentOutcome& failure,
                                 PendingFile* written);
    // Takes the watermarks off a loaded document and saves it.
    DocumentResult removeFromDocument(const CPDFDocmentsData& record,
                                      const DocumentTargets& targets, const DocumentEvents& events,
                                      int documentId, PendingFile* written);
    // Saves (or prints, by the mode) the stamped document `documentId`, making the backup first,
    // and closes it; the outcome with what failed.
    DocumentResult finishDocument(const CPDFDocmentsData& record, const DocumentTargets& targets,
                                  int documentId, int pageCount, DocumentOutcome& failure,
                                  PendingFile* written);
    // The names of the watermarks this run stamps, whose earlier marks replacing takes off.
    QStringList stampedNames() const;
    DocumentResult resultFor(DocumentOutcome outcome) const {
        return documentResultFor(outcome, m_parameters.mode);
    }
    bool backUp(const CPDFDocmentsData& record, const DocumentTargets& targets, QString& problem);
    int linkTargetPageCount(const QString& path);
    bool printDocument(int pageCount, QString& detail);

    PdfLibrary& m_library;
    const RunParameters& m_parameters;
    const CWatermarkList& m_watermarks;
    RunControl& m_control;
    QHash<QString, int> m_linkTargetPageCounts;
};

}  // namespace vellora
