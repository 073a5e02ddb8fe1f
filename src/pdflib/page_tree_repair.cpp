/*
 * Checks a PDF page tree with qpdf and flattens it when needed. countedPages walks down from
 * /Pages and counts any indirect dictionary without a /Kids array as one page. It fails on an
 * object reached twice or a /Count that disagrees. pageTreeIsSound compares that total with qpdf's
 * own page list, and repairPageTree replaces the tree by one node over that list only when they
 * differ.
 */
#include "pdflib/page_tree_repair.h"

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <set>

namespace vellora {

namespace {

// The pages below a node, or -1 when a node's /Count differs from them or something is not a page
// or is reached twice.
long long countedPages(QPDFObjectHandle node, std::set<QPDFObjGen>& seen) {
    if (!node.isDictionary() || !node.isIndirect() || !seen.insert(node.getObjGen()).second) {
        return -1;
    }
    QPDFObjectHandle kids = node.getKey("/Kids");
    if (!kids.isArray()) return 1;  // a page
    long long pages = 0;
    for (QPDFObjectHandle kid : kids.aitems()) {
        const long long below = countedPages(kid, seen);
        if (below < 0) return -1;
        pages += below;
    }
    QPDFObjectHandle count = node.getKey("/Count");
    return count.isInteger() && count.getIntValue() == pages ? pages : -1;
}

}  // namespace

bool pageTreeIsSound(QPDF& pdf) {
    std::set<QPDFObjGen> seen;
    return countedPages(pdf.getRoot().getKey("/Pages"), seen) ==
           static_cast<long long>(pdf.getAllPages().size());
}

void repairPageTree(QPDF& pdf) {
    if (pageTreeIsSound(pdf)) return;
    const std::vector<QPDFObjectHandle> pages = pdf.getAllPages();
    QPDFObjectHandle root = pdf.getRoot().getKey("/Pages");
    // Copies attributes held by intermediate nodes down into the pages before those nodes are cut
    // out of /Kids, so no page loses its resources or boxes.
    pdf.pushInheritedAttributesToPage();
    for (QPDFObjectHandle page : pages) page.replaceKey("/Parent", root);
    root.replaceKey("/Kids", QPDFObjectHandle::newArray(pages));
    root.replaceKey("/Count", QPDFObjectHandle::newInteger(static_cast<long long>(pages.size())));
    pdf.updateAllPagesCache();
}

}  // namespace vellora
