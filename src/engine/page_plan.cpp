/*
 * Builds for each document the pages to stamp and the watermarks each one gets. The global
 * selection of the settings fixes the entries; each ticked watermark with a kind record is merged
 * into them by its own page selection, so it lands only on pages that both selections hold. The
 * watermark entries are stored as positions in the watermark list.
 */
#include "engine/page_plan.h"

#include <optional>
#include <vector>

#include "rules/page_list.h"

namespace vellora {

namespace {

struct OwnSelection {
    int parity = kAllPages;
    bool useList = false;
    QString list;
};

// Every kind carries the same page selection fields.
std::optional<OwnSelection> ownSelection(const CWatermarkData& watermark) {
    return std::visit(
        [](const auto& r) -> std::optional<OwnSelection> {
            // The empty alternative of the record gives no selection, so such a watermark is on no
            // page.
            if constexpr (kIsKindRecord<decltype(r)>)
                return OwnSelection{r.PageRGSel, r.PageOnSel != 0, r.PageNum};
            else
                return std::nullopt;
        },
        watermark.record);
}

}  // namespace

QList<STWatermarkListOnPage> buildPagePlan(int pageCount, const SSetting& settings,
                                           const CWatermarkList& watermarks) {
    QList<STWatermarkListOnPage> plan;
    // The global selection follows the same rules as each watermark's own: list mode, list text,
    // parity and page count.
    for (const int page : selectPages(settings.SetGlRangeNORadio != 0, settings.SetGlPageNO,
                                      settings.SetGlRangeRadio, pageCount)) {
        plan.append(STWatermarkListOnPage{page, {}});
    }
    for (qsizetype index = 0; index < watermarks.size(); ++index) {
        const CWatermarkData& watermark = watermarks[index];
        if (!watermark.WMOnCheck) continue;
        const std::optional<OwnSelection> own = ownSelection(watermark);
        if (!own) continue;
        const std::vector<int> pages = selectPages(own->useList, own->list, own->parity, pageCount);
        // Both lists ascend without repeats, so one pass pairs them.
        auto page = pages.begin();
        for (STWatermarkListOnPage& entry : plan) {
            while (page != pages.end() && *page < entry.PageNumber) ++page;
            // Once the watermark's pages run out, no later entry can match.
            if (page == pages.end()) break;
            if (*page == entry.PageNumber) entry.WatermarkIndices.append(static_cast<int>(index));
        }
    }
    return plan;
}

void buildPagePlans(CPDFDocmentsList& documents, const SSetting& settings,
                    const CWatermarkList& watermarks) {
    for (CPDFDocmentsData& document : documents) {
        // Each plan replaces the document's earlier one outright.
        document.PageWatermarks = buildPagePlan(document.FilePageCount, settings, watermarks);
    }
}

}  // namespace vellora
