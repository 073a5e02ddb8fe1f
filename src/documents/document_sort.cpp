/*
 * Builds a sort order for the document list by picking a three-way comparator per column and
 * stable-sorting an index array with it. Because the comparators return negative, zero or
 * positive, one comparator serves both directions. Equal records keep their list order, since the
 * sort is stable.
 */
#include "documents/document_sort.h"

#include <algorithm>
#include <functional>
#include <numeric>

#include "documents/document_cell_texts.h"

namespace vellora {

namespace {

using Compare = std::function<int(const CPDFDocmentsData&, const CPDFDocmentsData&)>;

template <typename T>
int threeWay(const T& a, const T& b) {
    // Uses only operator<, so it works for any field type; equal values give 0 and leave their
    // order to the stable sort.
    return a < b ? -1 : (b < a ? 1 : 0);
}

int byName(const CPDFDocmentsData& a, const CPDFDocmentsData& b) {
    const int name = a.FileName.compare(b.FileName, Qt::CaseInsensitive);
    return name != 0 ? name : a.FilePath.compare(b.FilePath, Qt::CaseInsensitive);
}

Compare compareFor(DocumentColumn column) {
    switch (column) {
        case DocumentColumn::Name:
            return byName;
        case DocumentColumn::Path:
            return [](const CPDFDocmentsData& a, const CPDFDocmentsData& b) {
                return a.FilePath.compare(b.FilePath, Qt::CaseSensitive);
            };
        case DocumentColumn::Size:
            return [](const CPDFDocmentsData& a, const CPDFDocmentsData& b) {
                return threeWay(a.FileSize, b.FileSize);
            };
        case DocumentColumn::Password:
            return [](const CPDFDocmentsData& a, const CPDFDocmentsData& b) {
                // PasswordState values 0, 1 and 2 give the group order None, Unlocked, Locked.
                const int group = threeWay(int(passwordState(a)), int(passwordState(b)));
                return group != 0 ? group : byName(a, b);
            };
        case DocumentColumn::Pages:
            return [](const CPDFDocmentsData& a, const CPDFDocmentsData& b) {
                return threeWay(a.FilePageCount, b.FilePageCount);
            };
        case DocumentColumn::Information:
            return [](const CPDFDocmentsData& a, const CPDFDocmentsData& b) {
                return threeWay(a.FileNote.size(), b.FileNote.size());
            };
    }
    // Reached only for a value outside the enum; every pair compares equal, so the stable sort
    // leaves the list as it is.
    return [](const CPDFDocmentsData&, const CPDFDocmentsData&) { return 0; };
}

}  // namespace

QList<int> sortedOrder(const CPDFDocmentsList& list, DocumentColumn column, bool ascending) {
    const Compare compare = compareFor(column);
    QList<int> order(list.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int result = compare(list[a], list[b]);
        // Descending flips the test rather than reversing the result, so equal records stay in
        // list order in both directions.
        return ascending ? result < 0 : result > 0;
    });
    return order;
}

}  // namespace vellora
