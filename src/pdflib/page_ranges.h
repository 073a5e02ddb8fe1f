#pragma once

#include <QString>

#include <vector>

namespace vellora {

// Page numbers of a range text such as "1,3,5-7," in the order written (a range may run
// backwards, "7-5"). Numbers outside 1..pageCount and unreadable parts are left out.
std::vector<int> parsePageRanges(const QString& ranges, int pageCount);

}  // namespace vellora
