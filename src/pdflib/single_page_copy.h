#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <memory>

namespace vellora {

// Page n (from 1) of the document, found by walking down the page tree by the counts of its nodes,
// so that only the nodes on the way are read, not every page of a long document. A tree whose
// counts cannot be trusted is walked whole. Null when there is no such page.
QPDFObjectHandle findPage(QPDF& pdf, int n);

// A new document holding a copy of `page` of `source` alone, with the attributes it inherits made
// its own and the source's document information. Only the objects the page refers to are read;
// references to other pages (links, for example) lead nowhere in the copy, which owns all its
// data.
std::shared_ptr<QPDF> copyPageAlone(QPDF& source, QPDFObjectHandle page);

}  // namespace vellora
