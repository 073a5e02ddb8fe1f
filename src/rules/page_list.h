#pragma once

#include <QList>
#include <QString>
#include <vector>

namespace vellora {

// Parity filter of a page selection, as stored in PageRGSel and SetGlRangeRadio.
enum PageParity { kAllPages = 0, kOddPages = 1, kEvenPages = 2 };

// Reads a page list such as "1,7,10-15,-1,-2" against a document of `pageCount` pages and
// returns its pages sorted ascending, duplicates and out-of-range numbers still in it. "-n"
// counts from the last page; "a-b" is a range in either order whose ends may count from the end
// ("10--2"). Characters other than digits and "-" separate numbers. An empty text is page 1.
std::vector<int> parsePageList(const QString& text, int pageCount);

// Keeps, in order, the pages of the given parity (any other mode keeps all) that lie within
// 1..pageCount, dropping each page equal to the one before it.
std::vector<int> filterPages(const std::vector<int>& pages, int parity, int pageCount);

// The pages one selection picks: all pages when `useList` is false, else the parse of `list`;
// then filtered by `parity`.
std::vector<int> selectPages(bool useList, const QString& list, int parity, int pageCount);

// The source pages of a PDF-page watermark (arrRange): all pages of the source unless `rangeSel`
// is 0, the chosen pages, which are the parse of `range` without pages outside the source or
// repeats. A blank `range` chooses no page.
QList<int> sourcePageList(int rangeSel, const QString& range, int pageCount);

}  // namespace vellora
