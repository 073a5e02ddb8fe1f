#pragma once

#include <qpdf/QPDF.hh>
#include <qpdf/QPDFObjGen.hh>
#include <qpdf/QPDFObjectHandle.hh>

#include <set>
#include <vector>

namespace vellora {

// Which objects an update appended to a file must hold, found without reading the whole file:
// stamping changes a known kind of object, and only those are compared with the file.

// The file's objects that stamping may have changed: the catalog, the document information,
// every page with the page tree nodes above it, its resources and their groups, its content
// array, its annotations and their array, plus `touched` (objects changed elsewhere).
std::vector<QPDFObjGen> objectsStampingMayChange(QPDF& pdf, const std::set<QPDFObjGen>& touched);

// Of `candidates`, the objects of the file (numbered up to `lastOriginal`) that differ from the
// file's own version of them, which `original` (the same file, opened again) reads.
std::vector<QPDFObjGen> changedObjects(QPDF& pdf, QPDF& original,
                                       const std::vector<QPDFObjGen>& candidates, int lastOriginal);

// The new objects (numbered above `lastOriginal`) that `roots` reach through new objects.
std::vector<QPDFObjGen> newObjectsReached(const std::vector<QPDFObjectHandle>& roots,
                                          int lastOriginal);

}  // namespace vellora
