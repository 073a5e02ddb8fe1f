#pragma once

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <vector>

#include "documents/pdf_documents_data.h"
#include "engine/kind_stamping.h"
#include "engine/run_parameters.h"
#include "model/watermark_data.h"
#include "rules/text_macros.h"

namespace vellora {

class PdfLibrary;

// Draws the ticked watermarks of a list onto the selected document of a PDF library: first each
// watermark is prepared once for the document (fonts, pictures, captured source pages, page
// counts of link targets), then a page plan is walked, drawing each named watermark by its kind
// (EngineKind).
// The batch run and the previews draw through this one class, so what a preview shows is what a
// run stamps.
class WatermarkDrawing {
  public:
    // Asked between steps; false means stop (a paused run waits inside it).
    using KeepGoing = std::function<bool()>;
    // Page count of a link's target PDF file.
    using LinkTargetPageCount = std::function<int(const QString& path)>;

    WatermarkDrawing(PdfLibrary& library, const CWatermarkList& watermarks, KeepGoing keepGoing,
                     LinkTargetPageCount linkTargetPageCount);

    // Prepares every ticked watermark for the selected document, whose plan is `plan` (a PDF-page
    // watermark captures as many source pages as the plan uses). Leaves the document selected.
    // False when stopped.
    bool prepare(const QList<STWatermarkListOnPage>& plan, const TextMacroInputs& inputs,
                 const QDateTime& now);
    // The watermarks of the plan that the last prepare() could not make ready (a picture or
    // source PDF that cannot be read, a font that cannot be found), with the reasons: the
    // document is drawn without them.
    const QList<LeftOutWatermark>& leftOut() const { return m_leftOut; }

    struct Events {
        std::function<void(int entry, int page)> pageStarted;
        std::function<void(int entry)> watermarkDrawn;
    };
    // Draws the plan's entries onto the selected document; a page beyond `pageCount` ends the
    // drawing. False when stopped.
    bool drawPlan(const QList<STWatermarkListOnPage>& plan, int pageCount, const Events& events);

  private:
    PdfLibrary& m_library;
    const CWatermarkList& m_watermarks;
    KeepGoing m_keepGoing;
    LinkTargetPageCount m_linkTargetPageCount;
    int m_documentId = 0;

    std::vector<PreparedWatermark> m_prepared;  // by list index
    QList<LeftOutWatermark> m_leftOut;
};

}  // namespace vellora
