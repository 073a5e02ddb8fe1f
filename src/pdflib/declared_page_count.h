#pragma once

class QPDF;

namespace vellora {

// The root page node's /Count, or 0 when it is missing or cannot be right. Reading it touches two
// objects, where walking the tree of a large document parses thousands.
int declaredPageCount(QPDF& pdf);

}  // namespace vellora
