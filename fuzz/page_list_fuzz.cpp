// The page-list parser, filter and check on any text and page count.
#include <algorithm>
#include <cstdlib>

#include "fuzz_input.h"
#include "rules/page_list.h"
#include "rules/page_list_check.h"

using namespace vellora;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::FuzzInput input(data, size);
    // The page count ranges from -2 * 40 = -80 up to 250 * 40 = 10000, so zero and negative counts
    // are tried too.
    const int pageCount = input.takeInt(-2, 250) * input.takeInt(1, 40);
    const int parity = input.takeInt(-1, 3);
    const QString text = input.takeText();

    const std::vector<int> pages = parsePageList(text, pageCount);
    if (!std::is_sorted(pages.begin(), pages.end())) std::abort();
    const std::vector<int> kept = filterPages(pages, parity, pageCount);
    for (size_t i = 0; i < kept.size(); ++i) {
        if (kept[i] < 1 || kept[i] > pageCount) std::abort();
        // Kept pages must lie within 1..pageCount and rise strictly, with no duplicates. With a
        // pageCount of 0 or less, any kept page aborts.
        if (i > 0 && kept[i] <= kept[i - 1]) std::abort();
    }
    selectPages(parity % 2 == 0, text, parity, pageCount);
    sourcePageList(parity, text, pageCount);

    const PageListCheck check = checkPageList(text);
    // A failed check must point at a span inside the text: start and length are not negative, and
    // the span ends no later than text.size().
    if (!check.ok &&
        (check.start < 0 || check.length < 0 || check.start + check.length > text.size())) {
        std::abort();
    }
    return 0;
}
