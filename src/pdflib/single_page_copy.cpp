#include "single_page_copy.h"

#include <qpdf/QPDFPageDocumentHelper.hh>
#include <qpdf/QPDFPageObjectHelper.hh>

namespace vellora {

namespace {

// Deeper trees than this are either damaged or loop back on themselves.
constexpr int kMaxTreeDepth = 64;

bool isPageTreeNode(QPDFObjectHandle node) {
    return node.isDictionary() && node.getKey("/Kids").isArray();
}

// Null when a count on the way is missing or does not add up.
QPDFObjectHandle descendByCounts(QPDF& pdf, int n) {
    QPDFObjectHandle node = pdf.getRoot().getKey("/Pages");
    for (int depth = 0; depth < kMaxTreeDepth && isPageTreeNode(node); ++depth) {
        QPDFObjectHandle next;
        for (QPDFObjectHandle kid : node.getKey("/Kids").aitems()) {
            if (isPageTreeNode(kid)) {
                QPDFObjectHandle count = kid.getKey("/Count");
                if (!count.isInteger() || count.getIntValue() < 0) return {};
                if (n <= count.getIntValue()) {
                    next = kid;
                    break;
                }
                n -= static_cast<int>(count.getIntValue());
            } else if (kid.isDictionary()) {
                if (n == 1) return kid;
                --n;
            }
        }
        if (next.isNull()) return {};
        node = next;
    }
    return {};
}

}  // namespace

QPDFObjectHandle findPage(QPDF& pdf, int n) {
    if (n < 1) return {};
    QPDFObjectHandle page = descendByCounts(pdf, n);
    if (page.isDictionary()) return page;
    // qpdf repairs what it can of a damaged tree while walking it whole.
    const auto& pages = pdf.getAllPages();
    if (n > static_cast<int>(pages.size())) return {};
    return pages[static_cast<size_t>(n - 1)];
}

std::shared_ptr<QPDF> copyPageAlone(QPDF& source, QPDFObjectHandle page) {
    QPDFPageObjectHelper helper(page);
    QPDFObjectHandle alone = page.shallowCopy();
    for (const char* key : {"/Resources", "/MediaBox", "/CropBox", "/Rotate"}) {
        QPDFObjectHandle value = helper.getAttribute(key, false);
        if (!value.isNull()) alone.replaceKey(key, value);
    }
    // Without its parent the copy drags no other page along: the copier does not follow
    // references into other pages.
    alone.removeKey("/Parent");
    alone = source.makeIndirectObject(alone);

    auto copy = std::make_shared<QPDF>();
    copy->emptyPDF();
    copy->setSuppressWarnings(true);
    copy->addPage(copy->copyForeignObject(alone), false);

    QPDFObjectHandle info = source.getTrailer().getKey("/Info");
    if (info.isDictionary()) {
        QPDFObjectHandle own = QPDFObjectHandle::newDictionary();
        for (auto [key, value] : info.ditems()) {
            if (value.isString()) {
                own.replaceKey(key, QPDFObjectHandle::newString(value.getStringValue()));
            }
        }
        copy->getTrailer().replaceKey("/Info", copy->makeIndirectObject(own));
    }
    return copy;
}

}  // namespace vellora
