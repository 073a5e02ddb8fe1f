#pragma once

#include <QDateTime>
#include <QHash>
#include <QStringList>

#include <functional>

#include "documents/pdf_documents_data.h"
#include "engine/run_parameters.h"
#include "model/watermark_data.h"
#include "pdflib/atomic_pdf_writer.h"

namespace vellora {

class PdfLibrary;
class RunControl;

// What one document reports while it is being stamped.
struct DocumentEvents {
    std::function<void(const QString& caption)> caption;
    std::function<void(const QString& status)> status;
    std::function<void(int value, int maximum)> progress;
};

// Stamps the documents of a run one after the other with one PDF library: backup, load, page
// scaling, preparation of each watermark, the page plan, document information, protection, and
// saving or printing by the run's mode.
class DocumentStamper {
  public:
    DocumentStamper(PdfLibrary& library, const RunParameters& parameters,
                    const CWatermarkList& watermarks, const QStringList& fileNames,
                    RunControl& control);

    // With `written`, a save writes the whole file and leaves it in *written, waiting to replace
    // its target (the result then tells what the document comes to once it is committed);
    // without, the target is replaced before stamp() returns.
    DocumentResult stamp(const CPDFDocmentsData& record, int index, const DocumentEvents& events,
                         PendingFile* written = nullptr);

  private:
    void backUp(const CPDFDocmentsData& record);
    int linkTargetPageCount(const QString& path);
    bool printDocument(int pageCount, QString& detail);

    PdfLibrary& m_library;
    const RunParameters& m_parameters;
    const CWatermarkList& m_watermarks;
    const QStringList& m_fileNames;
    RunControl& m_control;
    QHash<QString, int> m_linkTargetPageCounts;
};

// The document list's text and icon for an outcome.
DocumentResult documentResultFor(DocumentOutcome outcome);

}  // namespace vellora
