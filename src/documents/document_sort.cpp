#include "documents/document_sort.h"

#include <algorithm>
#include <functional>

namespace vellora {

namespace {

using Compare = std::function<int(const CPDFDocmentsData&, const CPDFDocmentsData&)>;

template <typename T>
int threeWay(const T& a, const T& b) {
    return a < b ? -1 : (b < a ? 1 : 0);
}

int byName(const CPDFDocmentsData& a, const CPDFDocmentsData& b) {
    const int name = a.FileName.compare(b.FileName, Qt::CaseInsensitive);
    return name != 0 ? name : a.FilePath.compare(b.FilePath, Qt::CaseInsensitive);
}

// 0 opens without a password, 1 unlocked with one, 2 still locked.
int passwordGroup(const CPDFDocmentsData& d) {
    if (d.FileIsLock == 0) return 2;
    return d.FilePassword.isEmpty() ? 0 : 1;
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
                const int group = threeWay(passwordGroup(a), passwordGroup(b));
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
    return [](const CPDFDocmentsData&, const CPDFDocmentsData&) { return 0; };
}

}  // namespace

void sortDocuments(CPDFDocmentsList& list, DocumentColumn column, bool ascending) {
    const Compare compare = compareFor(column);
    std::stable_sort(list.begin(), list.end(),
                     [&](const CPDFDocmentsData& a, const CPDFDocmentsData& b) {
                         const int order = compare(a, b);
                         return ascending ? order < 0 : order > 0;
                     });
}

}  // namespace vellora
