// The page editing of PdfDocument: selection, blank pages, deletion, copies, sizes.
#include "annotation_mapping.h"
#include "pdf_document.h"

#include <qpdf/QPDFPageObjectHelper.hh>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace vellora {

bool PdfDocument::selectPage(int number) {
    QPDFObjectHandle p = page(number);
    if (!p.isDictionary()) return false;
    m_selectedPage = p;
    canvas(p).selectFrontLayer();
    return true;
}

int PdfDocument::appendBlankPage() {
    const ShownPage size = m_selectedPage.isDictionary() ? shownPage(m_selectedPage) : ShownPage{};
    QPDFObjectHandle blank = makeBlankPage(size.width, size.height);
    insertPage(blank, pageCount() + 1);
    m_selectedPage = blank;
    return pageCount();
}

bool PdfDocument::insertBlankPages(int start, int count) {
    if (count < 1 || start < 1 || start > pageCount() + 1) return false;
    QPDFObjectHandle model = m_selectedPage.isDictionary() ? m_selectedPage : page(1);
    const ShownPage size = model.isDictionary() ? shownPage(model) : ShownPage{};
    for (int i = 0; i < count; ++i) {
        insertPage(makeBlankPage(size.width, size.height), start + i);
    }
    return true;
}

bool PdfDocument::deletePages(int start, int count) {
    if (start < 1 || start > pageCount() || count < 1) return false;
    count = std::min(count, pageCount() - start + 1);
    if (count >= pageCount()) return false;  // a document keeps at least one page
    for (int i = 0; i < count; ++i) removePage(page(start));
    return true;
}

bool PdfDocument::clonePages(int first, int last, int repeat) {
    if (first < 1 || last < first || last > pageCount() || repeat < 1) return false;
    for (int r = 0; r < repeat; ++r) {
        for (int n = first; n <= last; ++n) appendCopyOf(*this, n);
    }
    return true;
}

bool PdfDocument::resizeSelectedPage(double width, double height) {
    QPDFObjectHandle p = m_selectedPage;
    if (!p.isDictionary() || !(width > 0) || !(height > 0)) return false;
    flushPage(p);
    using H = QPDFObjectHandle;
    const H box = H::newFromRectangle(H::Rectangle(0, 0, width, height));
    p.replaceKey("/MediaBox", box);
    QPDFPageObjectHelper helper(p);
    if (!helper.getAttribute("/CropBox", false).isNull()) p.replaceKey("/CropBox", box);
    for (const char* key : {"/TrimBox", "/BleedBox", "/ArtBox"}) p.removeKey(key);
    if (!helper.getAttribute("/Rotate", false).isNull()) p.replaceKey("/Rotate", H::newInteger(0));
    return true;
}

bool PdfDocument::fitAnnotationsToBox(double left, double top, double width, double height) {
    QPDFObjectHandle p = m_selectedPage;
    if (!p.isDictionary()) return false;
    const double values[] = {left, top, width, height};
    if (!std::all_of(std::begin(values), std::end(values),
                     [](double v) { return std::isfinite(v); }) ||
        !(width > 0) || !(height > 0)) {
        return false;
    }
    // Default user space -> shown page -> the box on the shown page -> default user space.
    const ShownPage shown = shownPage(p);
    const Affine map = shown.toPageSpace.inverted()
                           .followedBy(Affine::scaling(width / shown.width, height / shown.height))
                           .followedBy(Affine::translation(left, top - height))
                           .followedBy(shown.toPageSpace);
    mapAnnotations(p, map, m_fittedAnnotations);
    return true;
}

bool PdfDocument::clearSelectedPage() {
    QPDFObjectHandle p = m_selectedPage;
    if (!p.isDictionary()) return false;
    forgetPage(p);
    p.removeKey("/Contents");
    return true;
}

}  // namespace vellora
