#pragma once

class QPDF;

namespace vellora {

// Makes the page tree say what it holds before the document is written. qpdf finds the pages of
// a damaged tree (missing or wrong /Count, entries that are not pages, a page listed twice) its own
// way; other readers go by /Count to show the page count or to find page n, and would see other
// pages. Such a tree is rebuilt as one node over the pages qpdf found, in their order, each page
// keeping what it inherited. A sound tree is left as it is.
void repairPageTree(QPDF& pdf);

// Whether the tree's counts agree with the pages qpdf finds in it, each reached once.
bool pageTreeIsSound(QPDF& pdf);

}  // namespace vellora
