/*
 * Tests checkPageList, which reports whether a typed page list is valid and, if not, where its
 * first bad entry starts and how many characters it spans, counting from 0. It also tests
 * acceptsPageListCharacter, which decides which typed characters are taken. A valid case expects a
 * default PageListCheck, so its start and length are compared with the defaults too.
 */
#include "rules/page_list_check.h"

#include <gtest/gtest.h>

#include "qstring_printing.h"

namespace vellora {
namespace {

struct CheckCase {
    const char* text;
    PageListCheck expected;
};

class PageListChecking : public testing::TestWithParam<CheckCase> {};

// For example, in "1,7,12-" the unfinished entry "12-" starts at index 4 and is 3 characters long.
TEST_P(PageListChecking, ReportsTheFirstWrongEntry) {
    const CheckCase& c = GetParam();
    const PageListCheck result = checkPageList(QString::fromUtf8(c.text));
    EXPECT_EQ(result.ok, c.expected.ok) << c.text;
    EXPECT_EQ(result.start, c.expected.start) << c.text;
    EXPECT_EQ(result.length, c.expected.length) << c.text;
}

// Blanks around entries, a trailing comma and an empty text are all accepted. A blank inside an
// entry, as in "1 - 3", marks the whole 5 characters. A number of 11 digits is marked as one that
// no document reaches.
INSTANTIATE_TEST_SUITE_P(
    Texts, PageListChecking,
    testing::Values(CheckCase{"1,7,10-15,-1,-2", {}}, CheckCase{"10--2", {}}, CheckCase{"-3-4", {}},
                    CheckCase{" 1 , 2 ,", {}}, CheckCase{"", {}}, CheckCase{"   ", {}},
                    // An unfinished range.
                    CheckCase{"3-", {false, 0, 2}}, CheckCase{"1,7,12-", {false, 4, 3}},
                    CheckCase{"1, 5--", {false, 3, 3}},
                    // Hyphens that make no page or range.
                    CheckCase{"2,-", {false, 2, 1}}, CheckCase{"--2", {false, 0, 3}},
                    CheckCase{"1---2", {false, 0, 5}}, CheckCase{"1-2-3", {false, 0, 5}},
                    CheckCase{"4,2-5-", {false, 2, 4}},
                    // Page 0, numbers no document reaches, blanks inside an entry.
                    CheckCase{"1,0", {false, 2, 1}}, CheckCase{"-00", {false, 0, 3}},
                    CheckCase{"12345678901", {false, 0, 11}}, CheckCase{"1 - 3", {false, 0, 5}},
                    CheckCase{"2;4", {false, 0, 3}},
                    // Only separators: no page at all.
                    CheckCase{",,", {false, 0, 2}}));

TEST(PageListTyping, OnlyDigitsCommasAndHyphensAreTaken) {
    // Only ASCII digits count. Superscript two and Arabic-Indic digit three are refused even
    // though Unicode classes them as digits.
    for (const QChar c : QStringLiteral("0123456789,-")) EXPECT_TRUE(acceptsPageListCharacter(c));
    for (const QChar c : QStringLiteral("a ;.+\u00B2\u0663"))
        EXPECT_FALSE(acceptsPageListCharacter(c));
}

}  // namespace
}  // namespace vellora
