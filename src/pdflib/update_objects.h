#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <cstddef>
#include <map>
#include <set>
#include <vector>

namespace vellora {

// Which objects an update appended to a file must hold, found without reading more of the file
// than stamping did. Stamping changes the catalog, the document information, pages and the page
// tree in place; everything else it changes it copies first (resources, annotation arrays) or
// makes new. Annotations moved with their page are named by the caller.

// What the catalog, the document information, the page tree and the pages were when the file was
// read (qpdf has read all of them by then): a fingerprint of each, to tell later which changed.
class OpenedObjects {
  public:
    static OpenedObjects of(QPDF& pdf);
    // True for an object that differs from what was read, or that was not fingerprinted.
    bool changed(QPDFObjectHandle object) const;

  private:
    std::map<QPDFObjGen, std::size_t> m_fingerprints;
};

// The objects of the file (numbered up to `lastOriginal`) to write again: those of the catalog,
// document information, page tree and pages that changed since `opened`, and those of `touched`.
std::vector<QPDFObjGen> changedObjects(QPDF& pdf, const OpenedObjects& opened,
                                       const std::set<QPDFObjGen>& touched, int lastOriginal);

}  // namespace vellora
