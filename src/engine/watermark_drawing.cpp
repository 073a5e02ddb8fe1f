/*
 * Draws a list's watermarks onto the selected document in two passes. prepare() runs each ticked
 * watermark's kind-specific preparation and keeps the result by list index in m_prepared. It also
 * records in m_leftOut every failure that the plan would have shown. drawPlan() then walks the
 * page plan and sends each listed watermark, by its record type, to its kind's draw, sharing one
 * StampContext and one page-number counter. drawPlan uses what the last prepare() made, so the two
 * must run for the same document. Both passes ask m_keepGoing between steps and return false when
 * told to stop.
 */
#include "engine/watermark_drawing.h"

#include "engine/stamp_context.h"
#include "pdflib/pdf_library.h"

namespace vellora {

WatermarkDrawing::WatermarkDrawing(PdfLibrary& library, const CWatermarkList& watermarks,
                                   KeepGoing keepGoing, LinkTargetPageCount linkTargetPageCount)
    : m_library(library),
      m_watermarks(watermarks),
      m_keepGoing(std::move(keepGoing)),
      m_linkTargetPageCount(std::move(linkTargetPageCount)) {}

bool WatermarkDrawing::prepare(const QList<STWatermarkListOnPage>& plan,
                               const TextMacroInputs& inputs, const QDateTime& now) {
    // The document is remembered so that it is selected again when prepare() returns, whatever
    // preparation selects in the meantime.
    m_documentId = m_library.SelectedDocument();
    const int n = m_watermarks.size();
    // Every slot is reset to an empty value, so an unticked or failed watermark holds nothing from
    // an earlier document and drawPlan skips it.
    m_prepared.assign(n, PreparedWatermark{});
    m_leftOut.clear();
    for (int i = 0; i < n; ++i) {
        if (!m_keepGoing()) return false;
        const CWatermarkData& w = m_watermarks.at(i);
        if (!w.WMOnCheck) continue;
        // The count of plan entries naming this watermark is passed to its preparation.
        int uses = 0;
        for (const STWatermarkListOnPage& entry : plan) {
            if (entry.WatermarkIndices.contains(i)) ++uses;
        }
        QString whyNot;
        const KindPreparation preparation{m_library, inputs, now, uses, &whyNot};
        const bool failed = std::visit(
            [&](const auto& r) {
                using R = std::decay_t<decltype(r)>;
                // A record that is not a kind counts as not failed and leaves its slot empty.
                if constexpr (!kIsKindRecord<R>) {
                    return false;
                } else {
                    auto made = EngineKind<R>::prepare(preparation, r);
                    if (!made) return true;
                    if constexpr (ModelKind<R>::hasLink) {
                        // Only links to another PDF file need the target file's page count.
                        if (r.AppLink && r.LinkSel == 2)
                            made->linkTargetPageCount = m_linkTargetPageCount(r.LinkPDFPath);
                    }
                    m_prepared[i] = std::move(*made);
                    return false;
                }
            },
            w.record);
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
    // Each selectPage replaces this first page size with the size of the page being drawn.
    StampContext context(m_library, page, m_library.PageCount());
    PageNumberCounter counter;
    const int entries = static_cast<int>(plan.size());
    const int prepared = static_cast<int>(m_prepared.size());
    for (int i = 0; i < entries; ++i) {
        if (!m_keepGoing()) return false;
        const STWatermarkListOnPage& entry = plan.at(i);
        const int n = entry.PageNumber;
        // An entry whose page lies outside 1..pageCount ends the walk, so no later entry is drawn.
        if (n < 1 || n > pageCount) break;
        // An entry with no indices, or with more indices than the list holds, is skipped.
        if (entry.WatermarkIndices.size() < 1 ||
            entry.WatermarkIndices.size() > m_watermarks.size()) {
            continue;
        }
        if (events.pageStarted) events.pageStarted(i, n);
        for (int w : entry.WatermarkIndices) {
            if (!m_keepGoing()) return false;
            // Indices outside the list or beyond the prepared slots are skipped, but
            // watermarkDrawn below still fires for them.
            if (w < 0 || w >= m_watermarks.size() || w >= prepared) continue;
            const CWatermarkData& data = m_watermarks.at(w);
            std::visit(
                [&](const auto& r) {
                    using R = std::decay_t<decltype(r)>;
                    if constexpr (kIsKindRecord<R>) {
                        using Prepared = typename EngineKind<R>::Prepared;
                        // The watermark is drawn only when its slot holds the prepared value of
                        // its own kind.
                        if (auto* ready = std::get_if<Prepared>(&m_prepared[w])) {
                            context.setWatermark(data.WMName,
                                                 QString::fromLatin1(ModelKind<R>::word));
                            EngineKind<R>::draw(context, r, *ready, n, counter);
                            // The name and kind are cleared so that later drawing carries no mark.
                            context.setWatermark(QString(), QString());
                        }
                    }
                },
                data.record);
            if (events.watermarkDrawn) events.watermarkDrawn(i);
        }
        counter.finishPage();
    }
    return true;
}

}  // namespace vellora
