/*
 * Tests buildPagePlan, which turns a page count, the global settings and the watermark list into
 * one entry per selected page, each listing the indices of the watermarks that land there. It also
 * tests buildPagePlans, which writes such a plan into each document record. The helpers build the
 * expected entries, ticked watermarks with their own page selection, and settings with a global
 * page list.
 */
#include "engine/page_plan.h"

#include <gtest/gtest.h>

#include "rules/page_list.h"

namespace vellora {
namespace {

struct PlanRow {
    int page;
    QList<int> indices;
};

QList<STWatermarkListOnPage> plan(const QList<PlanRow>& rows) {
    QList<STWatermarkListOnPage> entries;
    for (const PlanRow& row : rows) entries.append(STWatermarkListOnPage{row.page, row.indices});
    return entries;
}

// A ticked watermark of `kind` whose own selection is the page list `pages` ("" = all pages).
CWatermarkData watermark(int kind, const QString& pages = {}, int parity = kAllPages,
                         bool ticked = true) {
    CWatermarkData entry;
    entry.SetType(kind);
    entry.WMOnCheck = ticked ? 1 : 0;
    // The lambda is applied to every typed accessor; only the accessor matching the entry's kind
    // returns a record, and the others return null and are skipped.
    const auto select = [&](auto* record) {
        if (!record) return;
        // An empty page string turns the page list off, so the watermark is on every page.
        record->PageOnSel = pages.isEmpty() ? 0 : 1;
        record->PageNum = pages;
        record->PageRGSel = parity;
    };
    select(entry.pText());
    select(entry.pDateTime());
    select(entry.pImage());
    select(entry.pPDF());
    select(entry.pShape());
    return entry;
}

SSetting globalList(const QString& pages, int parity = kAllPages) {
    SSetting settings;
    settings.SetGlRangeNORadio = 1;
    settings.SetGlPageNO = pages;
    settings.SetGlRangeRadio = parity;
    return settings;
}

TEST(PagePlan, WatermarkLandsWhereBothSelectionsAllow) {
    const CWatermarkList watermarks = {watermark(kTextKind, QStringLiteral("2-5"))};
    // The global list 1-3 keeps pages 1 to 3; page 1 is listed with no watermark, because the
    // watermark's own list 2-5 leaves it out.
    EXPECT_EQ(buildPagePlan(10, globalList(QStringLiteral("1-3")), watermarks),
              plan({{1, {}}, {2, {0}}, {3, {0}}}));
}

TEST(PagePlan, EveryKindInListOrderSkippingUntickedOnes) {
    CWatermarkList watermarks = {
        watermark(kImageKind),
        watermark(kShapeKind, QStringLiteral("1"), kAllPages, false),
        watermark(kDateTimeKind, QString(), kEvenPages),
        watermark(kPdfKind, QStringLiteral("-1")),
        watermark(kShapeKind, QStringLiteral("1,3")),
        watermark(kTextKind, QStringLiteral("9")),
    };
    // Over four pages: 0 is on all pages; 1 is unticked and never appears; 2 is on the even pages
    // 2 and 4; "-1" puts 3 on page 4, the last; 4 is on pages 1 and 3; page 9 is past the end, so
    // 5 appears nowhere.
    EXPECT_EQ(buildPagePlan(4, SSetting(), watermarks),
              plan({{1, {0, 4}}, {2, {0, 2}}, {3, {0, 4}}, {4, {0, 2, 3}}}));
}

TEST(PagePlan, GlobalParityAndPageList) {
    const CWatermarkList watermarks = {watermark(kTextKind)};
    SSetting odd;
    odd.SetGlRangeRadio = kOddPages;
    EXPECT_EQ(buildPagePlan(5, odd, watermarks), plan({{1, {0}}, {3, {0}}, {5, {0}}}));
    // "-1,2,2" on six pages gives 6 and 2, with the repeated 2 counted once; both pass the
    // even-page filter.
    EXPECT_EQ(buildPagePlan(6, globalList(QStringLiteral("-1,2,2"), kEvenPages), watermarks),
              plan({{2, {0}}, {6, {0}}}));
}

TEST(PagePlan, UnreadableOrEmptyDocumentsAndEntriesWithoutKindGetNoWatermarks) {
    CWatermarkData noKind;
    noKind.WMOnCheck = 1;
    const CWatermarkList watermarks = {noKind, watermark(kTextKind)};
    // A page count of 0 or -1 gives no entries, and the entry without a kind is skipped, so page 1
    // lists only index 1.
    EXPECT_TRUE(buildPagePlan(0, SSetting(), watermarks).isEmpty());
    EXPECT_TRUE(buildPagePlan(-1, SSetting(), watermarks).isEmpty());
    EXPECT_EQ(buildPagePlan(1, SSetting(), watermarks), plan({{1, {1}}}));
}

TEST(PagePlan, RebuildsEveryDocumentFromItsRecordedPageCount) {
    CPDFDocmentsList documents(3);
    documents[0].FilePageCount = 2;
    documents[1].FilePageCount = -1;
    // The stale plan is replaced by an empty one, because the count of -1 gives no pages.
    documents[1].PageWatermarks = plan({{1, {0}}});  // from an earlier run
    documents[2].FilePageCount = 3;
    const CWatermarkList watermarks = {watermark(kTextKind, QStringLiteral("2-"))};
    buildPagePlans(documents, SSetting(), watermarks);
    EXPECT_EQ(documents[0].PageWatermarks, plan({{1, {}}, {2, {0}}}));
    EXPECT_TRUE(documents[1].PageWatermarks.isEmpty());
    EXPECT_EQ(documents[2].PageWatermarks, plan({{1, {}}, {2, {0}}, {3, {}}}));
}

}  // namespace
}  // namespace vellora
