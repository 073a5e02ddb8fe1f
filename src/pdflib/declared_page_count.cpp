#include "pdflib/declared_page_count.h"

#include <qpdf/QPDF.hh>

#include <limits>

namespace vellora {

// Whoever loads the whole document later walks the tree anyway and goes by what it finds there.
int declaredPageCount(QPDF& pdf) {
    QPDFObjectHandle pages = pdf.getRoot().getKey("/Pages");
    if (!pages.isDictionary() || !pages.getKey("/Kids").isArray()) return 0;
    QPDFObjectHandle count = pages.getKey("/Count");
    if (!count.isInteger()) return 0;
    // Every page is an object of its own, so a count of at least the trailer's /Size (one more
    // than the highest object number) is a lie.
    QPDFObjectHandle size = pdf.getTrailer().getKey("/Size");
    const long long value = count.getIntValue();
    if (!size.isInteger() || value < 1 || value >= size.getIntValue() ||
        value > std::numeric_limits<int>::max()) {
        return 0;
    }
    return static_cast<int>(value);
}

}  // namespace vellora
