/*
 * Tests page-list selection. parsePageList turns text into a sorted list of numbers, counting
 * negative numbers back from the last page and keeping duplicates and out-of-range values.
 * filterPages keeps pages from 1 to the page count that match the parity, in list order, dropping
 * only neighbouring repeats. selectPages uses the list when its first argument is true and all
 * pages otherwise. sourcePageList returns a QList for a source document.
 */
#include "rules/page_list.h"

#include <gtest/gtest.h>

#include <vector>

namespace vellora {
namespace {

struct SelectionCase {
    const char* list;
    int parity;
    int pageCount;
    std::vector<int> pages;
};

class PageListSelection : public testing::TestWithParam<SelectionCase> {};

TEST_P(PageListSelection, SelectsTheListedPages) {
    const SelectionCase& c = GetParam();
    // The first argument true means the list is used; the PageListSelection test below covers
    // false.
    EXPECT_EQ(selectPages(true, QString::fromUtf8(c.list), c.parity, c.pageCount), c.pages)
        << "list \"" << c.list << "\" parity " << c.parity << " of " << c.pageCount;
}

// Negative numbers count from the end, so with 20 pages -1 is 20 and -2 is 19. With 12 pages,
// "10--2" is 10..11 and "-2-9" is 9..11. An empty list gives page 1 alone, while a lone comma
// gives nothing.
INSTANTIATE_TEST_SUITE_P(
    Lists, PageListSelection,
    testing::Values(
        SelectionCase{"1,7,10-15,-1,-2", kAllPages, 20, {1, 7, 10, 11, 12, 13, 14, 15, 19, 20}},
        SelectionCase{"15-10", kAllPages, 20, {10, 11, 12, 13, 14, 15}},
        SelectionCase{"5,5,3", kAllPages, 20, {3, 5}},
        SelectionCase{"1-6", kOddPages, 20, {1, 3, 5}},
        SelectionCase{"1-6", kEvenPages, 20, {2, 4, 6}}, SelectionCase{"-25", kAllPages, 20, {}},
        SelectionCase{"-25,3", kAllPages, 20, {3}},
        // A range end counted from the end, in both orders.
        SelectionCase{"10--2", kAllPages, 12, {10, 11}},
        SelectionCase{"-2-9", kAllPages, 12, {9, 10, 11}},
        // Overlapping and out-of-range parts disappear in the filter.
        SelectionCase{"3-5,4-8,0,21", kAllPages, 20, {3, 4, 5, 6, 7, 8}},
        SelectionCase{"18-30", kAllPages, 20, {18, 19, 20}},
        // Stray characters only separate; a hyphen that ends nothing is not a range.
        SelectionCase{"2 a4;6", kAllPages, 20, {2, 4, 6}},
        SelectionCase{"3-,5", kAllPages, 20, {3, 5}}, SelectionCase{"", kAllPages, 20, {1}},
        SelectionCase{",", kAllPages, 20, {}},
        // Numbers far beyond any page neither overflow nor take time.
        SelectionCase{"1-99999999999999,-99999999999999", kAllPages, 4, {1, 2, 3, 4}},
        SelectionCase{"1-3", kAllPages, 0, {}}, SelectionCase{"1-3", kAllPages, -1, {}}));

TEST(PageListParse, KeepsDuplicatesAndOutOfRangeNumbersSorted) {
    // With 20 pages, -25 becomes 20 + 1 - 25 = -4 and is kept, and so are 0 and the repeated 5.
    // With 5 pages, "-1-3" is the range 5 to 3, giving 3..5.
    EXPECT_EQ(parsePageList(QStringLiteral("9,-25,5,5,0"), 20), (std::vector<int>{-4, 0, 5, 5, 9}));
    EXPECT_EQ(parsePageList(QStringLiteral("-1-3"), 5), (std::vector<int>{3, 4, 5}));
}

TEST(PageListSelection, AllPagesFollowsParityAndPageCount) {
    EXPECT_EQ(selectPages(false, QStringLiteral("2"), kAllPages, 4),
              (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(selectPages(false, QString(), kOddPages, 5), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(selectPages(false, QString(), kEvenPages, 5), (std::vector<int>{2, 4}));
    EXPECT_TRUE(selectPages(false, QString(), kAllPages, 0).empty());
    EXPECT_TRUE(selectPages(false, QString(), kAllPages, -1).empty());
}

TEST(PageListFilter, KeepsListOrderAndDropsOnlyNeighbouringRepeats) {
    // The two 4s that are not next to each other both stay, and 9 is dropped because it lies
    // beyond 8 pages.
    EXPECT_EQ(filterPages({4, 4, 2, 4, 9}, kAllPages, 8), (std::vector<int>{4, 2, 4}));
}

TEST(SourcePages, AllPagesOrTheChosenOnesWithinTheSource) {
    // 0 takes the chosen pages and 1 takes all pages. Chosen pages beyond the 3 source pages are
    // dropped, and the rest are sorted without repeats. A blank list gives no pages here, unlike
    // selectPages, where an empty list gives page 1.
    EXPECT_EQ(sourcePageList(0, QStringLiteral("2,2,5,1"), 3), QList<int>({1, 2}));
    EXPECT_EQ(sourcePageList(1, QStringLiteral("2"), 4), QList<int>({1, 2, 3, 4}));
    EXPECT_TRUE(sourcePageList(0, QStringLiteral("  "), 4).isEmpty());
    EXPECT_TRUE(sourcePageList(1, QString(), -1).isEmpty());
}

}  // namespace
}  // namespace vellora
