#include "engine/watermark_drawing.h"

#include "engine/shape_stamper.h"
#include "engine/stamp_context.h"
#include "pdflib/pdf_library.h"
#include "rules/page_number_placeholders.h"

namespace vellora {

WatermarkDrawing::WatermarkDrawing(PdfLibrary& library, const CWatermarkList& watermarks,
                                   KeepGoing keepGoing, LinkTargetPageCount linkTargetPageCount)
    : m_library(library),
      m_watermarks(watermarks),
      m_keepGoing(std::move(keepGoing)),
      m_linkTargetPageCount(std::move(linkTargetPageCount)) {}

bool WatermarkDrawing::prepare(const QList<STWatermarkListOnPage>& plan,
                               const TextMacroInputs& inputs, const QDateTime& now) {
    m_documentId = m_library.SelectedDocument();
    const int n = m_watermarks.size();
    m_texts.assign(n, std::nullopt);
    m_dateTimes.assign(n, std::nullopt);
    m_images.assign(n, std::nullopt);
    m_pdfPages.assign(n, std::nullopt);
    m_shapeLinkPageCounts.assign(n, 0);
    m_leftOut.clear();
    for (int i = 0; i < n; ++i) {
        if (!m_keepGoing()) return false;
        const CWatermarkData& w = m_watermarks.at(i);
        if (!w.WMOnCheck) continue;
        int uses = 0;
        for (const STWatermarkListOnPage& entry : plan) {
            if (entry.WatermarkIndices.contains(i)) ++uses;
        }
        QString whyNot;
        if (w.pText) {
            m_texts[i] = prepareTextWatermark(m_library, *w.pText, inputs, now, &whyNot);
            if (m_texts[i] && w.pText->AppLink && w.pText->LinkSel == 2) {
                m_texts[i]->linkTargetPageCount = m_linkTargetPageCount(w.pText->LinkPDFPath);
            }
        } else if (w.pDateTime) {
            m_dateTimes[i] = prepareDateTimeWatermark(m_library, *w.pDateTime, now, &whyNot);
        } else if (w.pImage) {
            m_images[i] = prepareImageWatermark(m_library, *w.pImage, &whyNot);
            if (m_images[i] && w.pImage->AppLink && w.pImage->LinkSel == 2) {
                m_images[i]->linkTargetPageCount = m_linkTargetPageCount(w.pImage->LinkPDFPath);
            }
        } else if (w.pPDF) {
            m_pdfPages[i] = preparePdfPageWatermark(m_library, *w.pPDF, uses, &whyNot);
        } else if (w.pShape && w.pShape->AppLink && w.pShape->LinkSel == 2) {
            m_shapeLinkPageCounts[i] = m_linkTargetPageCount(w.pShape->LinkPDFPath);
        }
        const bool failed = (w.pText && !m_texts[i]) || (w.pDateTime && !m_dateTimes[i]) ||
                            (w.pImage && !m_images[i]) || (w.pPDF && !m_pdfPages[i]);
        // Only what the document would have shown is missed.
        if (failed && uses > 0) {
            if (whyNot.isEmpty()) whyNot = QStringLiteral("it could not be prepared");
            m_leftOut.append({i, w.WMName, whyNot});
        }
    }
    m_library.SelectDocument(m_documentId);
    return true;
}

bool WatermarkDrawing::drawPlan(const QList<STWatermarkListOnPage>& plan, int pageCount,
                                const Events& events) {
    const PageSize page{m_library.PageWidth(), m_library.PageHeight()};
    StampContext context(m_library, page, m_library.PageCount());
    PageNumberCounter counter;
    const int entries = static_cast<int>(plan.size());
    const int prepared = static_cast<int>(m_texts.size());
    for (int i = 0; i < entries; ++i) {
        if (!m_keepGoing()) return false;
        const STWatermarkListOnPage& entry = plan.at(i);
        const int n = entry.PageNumber;
        if (n < 1 || n > pageCount) break;
        if (entry.WatermarkIndices.size() < 1 ||
            entry.WatermarkIndices.size() > m_watermarks.size()) {
            continue;
        }
        if (events.pageStarted) events.pageStarted(i, n);
        for (int w : entry.WatermarkIndices) {
            if (!m_keepGoing()) return false;
            if (w < 0 || w >= m_watermarks.size() || w >= prepared) continue;
            const CWatermarkData& data = m_watermarks.at(w);
            if (data.pText && m_texts[w]) {
                stampTextWatermark(context, *data.pText, *m_texts[w], n, counter);
            } else if (data.pDateTime && m_dateTimes[w]) {
                stampDateTimeWatermark(context, *data.pDateTime, *m_dateTimes[w], n);
            } else if (data.pImage && m_images[w]) {
                stampImageWatermark(context, *data.pImage, *m_images[w], n);
            } else if (data.pPDF && m_pdfPages[w]) {
                stampPdfPageWatermark(context, *data.pPDF, *m_pdfPages[w], n);
            } else if (data.pShape) {
                stampShapeWatermark(context, *data.pShape, n, m_shapeLinkPageCounts[w]);
            }
            if (events.watermarkDrawn) events.watermarkDrawn(i);
        }
        counter.finishPage();
    }
    return true;
}

}  // namespace vellora
